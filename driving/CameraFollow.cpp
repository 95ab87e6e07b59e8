#include "driving/CameraFollow.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace scoop {

void CameraFollow::Start() {
    move = false;
    // The upgrade view sits a little further back and looks a little further down than
    // the values the scene gives it.
    movePosition.z -= 2.5f;
    moveRotation += 5.0f;
    if (Node* target = _target.Get()) GetNode()->SetPosition(target->Position() + zoomePosition);
    needToZoom = true;
}

void CameraFollow::FixedUpdate() {
    Node* target = _target.Get();
    if (!target) {
        if (!reportedNoTarget) Debug::Log("CameraFollow on " + GetNode()->name + ": no target to follow");
        reportedNoTarget = true;
        return;
    }
    Vec3 offset;
    float pitch;
    if (!move) {
        offset = needToZoom ? zoomePosition : startPosition;
        pitch = startRotation;
    } else if (needToZoom) {
        offset = movePosition;
        pitch = moveRotation;
    } else {
        // In the upgrade area but outside every zoom-out area: the camera holds still.
        return;
    }

    const float dt = Time::FixedDeltaTime();
    cameraPosition = target->Position() + offset;
    Node* camera = GetNode();
    camera->SetPosition(math::Lerp(camera->Position(), cameraPosition, math::Clamp01(moveSmoothnes * dt)));
    // Pitch only: the camera never turns with the truck's heading.
    camera->SetRotation(
        math::RotateTowards(camera->Rotation(), math::Euler(pitch, 0.0f, 0.0f), rotationSmoothness * dt));
}

}  // namespace scoop
