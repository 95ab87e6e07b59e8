#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Eases the main camera to a fixed offset and pitch from the truck on every fixed step, with a
// driving view, a zoomed-out view and an upgrade view chosen by two flags.
class CameraFollow : public Behaviour {
public:
    Ref<Node> _target;                // set per scene: the truck
    float moveSmoothnes = 0.0f;       // set per scene, per second
    float rotationSmoothness = 0.0f;  // set per scene, degrees per second
    Vec3 cameraPosition{0.0f};
    Vec3 startPosition{0.0f};    // set per scene
    float startRotation = 0.0f;  // set per scene, pitch in degrees
    // Set by the upgrade area.
    bool move = false;
    Vec3 movePosition{0.0f};    // set per scene, adjusted at start
    float moveRotation = 0.0f;  // set per scene, adjusted at start
    // Set by the zoom-out areas; true from start.
    bool needToZoom = false;
    Vec3 zoomePosition{0.0f};  // set per scene

    void Start() override;
    void FixedUpdate() override;

private:
    bool reportedNoTarget = false;
};

}  // namespace scoop
