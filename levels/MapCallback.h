#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;

// The world map: holds the entry last chosen and opens it once the level-end animation has
// played (its "EndLevel" clip ends with an event calling NextLevel).
class MapCallback : public Behaviour {
public:
    int globalIndex = 0;
    Ref<Animator> _animator;  // taken at start
    static inline Ref<MapCallback> instance;
    // The last entry chosen was unlocked.
    bool checker = false;

    void Awake() override;
    void Start() override;

    void ResetIndex(int index);
    void NextLevel();
    void DisableMove();
    // Gives the truck back when the map is closed without a choice.
    void EnableMove();

private:
    void SetCanMove(bool canMove);
};

}  // namespace scoop
