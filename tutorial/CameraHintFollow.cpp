/*
 * Flies the camera to the pose that belongs to the tutorial's current task. Each physics step
 * MoveTo switches the follow camera off, picks pose and rates by stage, moves a little closer and
 * counts the timer down. When it has run out, the truck may move, this behaviour turns itself off
 * and the follow camera takes over.
 */
#include "tutorial/CameraHintFollow.h"

#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "tutorial/GameHints.h"

namespace scoop {

void CameraHintFollow::FixedUpdate() {
    // Without its tutorial the camera has no stage to fly to: it only keeps the follow camera off.
    MoveTo(gameHint ? gameHint->currentTask : -1);
}

void CameraHintFollow::MoveTo(int stage) {
    if (CameraFollow* follow = cameraFollow.Get()) follow->SetEnabled(false);

    const float dt = Time::FixedDeltaTime();
    Vec3 position;
    Vec3 euler;
    // Stage 1 comes slowly: half the position rate and a third of the turn rate.
    float k = 1.0f;
    float turn = rotationSmoothness * dt;
    bool atOnce = false;
    switch (stage) {
        case 1:
            position = recyclerCameraPosition;
            euler = recyclerRotation;
            k = 0.5f;
            // At 30 degrees per second and a step of 0.02 this turns 0.2 degrees instead of 0.6.
            turn = rotationSmoothness / 3.0f * dt;
            break;
        case 2:
            position = mainCameraPosition;
            euler = mainCameraRotation;
            break;
        case 3:
            position = changeTruckCameraPosition;
            euler = changeTruckCameraRotation;
            break;
        case 4:
            position = worldMapCameraPosition;
            euler = worldMapCameraRotation;
            // Only the rotation jumps; the position still glides.
            atOnce = true;
            break;
        default:
            // Leaves before the timer, so no flight time passes for a stage without a pose.
            return;
    }
    Node* camera = GetNode();
    camera->SetPosition(math::Lerp(camera->Position(), position, math::Clamp01(k * smoothness * dt)));
    const Quat target = math::Euler(euler);
    camera->SetRotation(atOnce ? target : math::RotateTowards(camera->Rotation(), target, turn));

    if (timer > 0.0f) {
        timer -= dt;
        return;
    }
    // Refilled here so that the next flight gets its full time.
    timer = 3.0f;
    if (PlayerController* pl = _pl.Get()) pl->canMove = true;
    SetEnabled(false);
    if (CameraFollow* follow = cameraFollow.Get()) follow->SetEnabled(true);
}

}  // namespace scoop
