/*
 * Eases the camera towards one fixed pose on each physics step, but only while the hint's task is
 * 3. The follow camera is kept off meanwhile and comes back when the timer runs out, as this
 * behaviour disables itself.
 */
#include "tutorial/CameraClawFollow.h"

#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "tutorial/ClawLevelHints.h"

namespace scoop {

void CameraClawFollow::FixedUpdate() {
    ClawLevelHints* hint = gameHint.Get();
    if (!hint) return;
    MoveTo(hint->currentTask);
}

void CameraClawFollow::MoveTo(int stage) {
    if (CameraFollow* follow = cameraFollow.Get()) follow->SetEnabled(false);
    if (stage != 3) return;
    const float dt = Time::FixedDeltaTime();
    Node* camera = GetNode();
    // Covers a share of the remaining distance: smoothness 1 and a step of 0.02 give 4 percent,
    // and the clamp at 1 prevents overshooting.
    camera->SetPosition(camera->Position() +
                        (changeTruckCameraPosition - camera->Position()) * math::Clamp01(2.0f * smoothness * dt));
    camera->SetRotation(
        math::RotateTowards(camera->Rotation(), math::Euler(changeTruckCameraRotation), rotationSmoothness * dt));
    if (timer > 0.0f) {
        timer -= dt;
        return;
    }
    timer = 3.0f;
    if (PlayerController* pl = _pl.Get()) pl->canMove = true;
    SetEnabled(false);
    if (CameraFollow* follow = cameraFollow.Get()) follow->SetEnabled(true);
}

}  // namespace scoop
