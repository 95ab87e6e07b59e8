/*
 * Holds the camera at a fixed opening view until the time runs out or something else needs the
 * camera. LateUpdate sets the whole pose each frame, then latches done, after which it never
 * writes to the camera again.
 */
#include "effects/LevelIntro.h"

#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "driving/TouchPad.h"
#include "effects/TitleCamera.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"

namespace scoop {
namespace {

// A missing link between the controller and the pad counts as not touched, so the view then runs
// its full time.
bool PadTouched() {
    const GameController* gc = GameController::instance.Get();
    const Node* truck = gc ? gc->Player.Get() : nullptr;
    const auto* player = truck ? truck->GetComponent<PlayerController>() : nullptr;
    const TouchPad* pad = player ? player->_touchPad.Get() : nullptr;
    return pad && pad->GetTouch();
}

}  // namespace

void LevelIntro::LateUpdate() {
    if (done) return;
    t += Time::DeltaTime();
    const auto* follow = GetComponent<CameraFollow>();
    // The follow camera eases back from wherever the opening view left the camera.
    if (t > hold || PadTouched() || !follow || !follow->IsActiveAndEnabled() ||
        GetScene()->FindComponent<TitleCamera>()) {
        done = true;
        return;
    }
    GetNode()->SetPosition(focus + offset);
    GetNode()->SetRotation(math::Euler(pitch, 0.0f, 0.0f));
}

}  // namespace scoop
