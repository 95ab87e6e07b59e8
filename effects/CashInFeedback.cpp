#include "effects/CashInFeedback.h"

#include "engine/audio/AudioSource.h"
#include "state/GameController.h"
#include "upgrades/UiController.h"

namespace scoop {

void CashInFeedback::LateUpdate() {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const int64_t now = gc->money;
    const bool credited = started && now > money;
    started = true;
    money = now;
    if (!credited) return;
    if (UiController* hud = gc->_UIController.Get()) hud->UseMoneyAnim();
    if (AudioSource* c = coin.Get()) {
        // Four pitches in turn: a run of coins sparkles instead of drilling one note.
        static constexpr float kPitches[] = {1.0f, 1.06f, 1.12f, 1.06f};
        c->pitch = kPitches[coins++ % 4];
        c->PlayOneShot(1.0f);
    }
}

}  // namespace scoop
