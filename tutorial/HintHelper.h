#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class GameHints;

// A trigger volume in the main area: the truck entering it while the tutorial is in task 2
// moves the tutorial on to task 3.
class HintHelper : public Behaviour {
public:
    Ref<GameHints> gameHint;  // set per scene

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scoop
