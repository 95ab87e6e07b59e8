#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class CameraFollow;
class ClawLevelHints;
class PlayerController;

// The claw level's hint camera: flies to a fixed pose over the truck switch zones for about
// 3 s, then hands the camera back to the follow camera and releases the truck. Starts
// disabled; the hint enables it.
class CameraClawFollow : public Behaviour {
public:
    Ref<ClawLevelHints> gameHint;    // set per scene
    Ref<CameraFollow> cameraFollow;  // set per scene
    Ref<PlayerController> _pl;       // set per scene
    float smoothness = 0.0f;         // set per scene, per second
    Vec3 changeTruckCameraPosition{0.0f};  // set per scene
    Vec3 changeTruckCameraRotation{0.0f};  // set per scene, Euler degrees
    float rotationSmoothness = 0.0f;       // set per scene, degrees per second
    // Time left of the flight.
    float timer = 3.0f;

    void FixedUpdate() override;

    void MoveTo(int stage);
};

}  // namespace scoop
