#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class CameraFollow;
class GameHints;
class PlayerController;

// The tutorial's camera flights: while enabled it drives the camera towards the pose of the
// tutorial's current task, and about 3 s after it was enabled hands the camera back to the
// follow camera and releases the truck. Starts disabled; the tutorial enables it.
class CameraHintFollow : public Behaviour {
public:
    // Set per scene.
    Ref<GameHints> gameHint;
    Ref<CameraFollow> cameraFollow;
    Ref<PlayerController> _pl;
    float smoothness = 0.0f;  // per second
    Vec3 recyclerCameraPosition{0.0f};
    Vec3 recyclerRotation{0.0f};  // Euler angles in degrees
    Vec3 mainCameraPosition{0.0f};
    Vec3 mainCameraRotation{0.0f};
    Vec3 worldMapCameraPosition{0.0f};
    Vec3 worldMapCameraRotation{0.0f};
    Vec3 changeTruckCameraPosition{0.0f};
    Vec3 changeTruckCameraRotation{0.0f};
    float rotationSmoothness = 0.0f;  // degrees per second
    // Time left of the flight; a flight begun while one runs takes over what is left.
    float timer = 3.0f;

    void FixedUpdate() override;

    void MoveTo(int stage);
};

}  // namespace scoop
