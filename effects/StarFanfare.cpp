/*
 * Compares the star count with last frame's and plays one sound for a rise.
 */
#include "effects/StarFanfare.h"

#include "engine/audio/AudioSource.h"
#include "state/GameController.h"

namespace scoop {

void StarFanfare::LateUpdate() {
    const GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const int now = gc->countofStars;
    const int before = stars;
    stars = now;
    if (before < 0 || now <= before) return;
    // Going from 1 to 3 in one frame still crosses 2, so it gets the fanfare.
    AudioSource* s = before < 2 && now >= 2 ? fanfare.Get() : chime.Get();
    if (s) s->PlayOneShot(1.0f);
}

}  // namespace scoop
