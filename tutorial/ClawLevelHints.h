#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class CameraClawFollow;
class PlayerController;

// The claw level's one-step hint: while the third level is the highest one reached, reveals
// the truck switch zones, halts the truck and lets the hint camera show them. Nothing is
// saved, so it fires on every load of such a level.
class ClawLevelHints : public Behaviour {
public:
    // 0 until the hint fires, then 3.
    int currentTask = 0;
    Ref<CameraClawFollow> cameraHintFollow;  // set per scene
    Ref<PlayerController> _pl;               // set per scene
    Ref<Node> truckChanges;                  // set per scene; starts hidden in the scene

    void Start() override;
    void Update() override;
};

}  // namespace scoop
