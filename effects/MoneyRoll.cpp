/*
 * Moves the shown number a share of the remaining gap each frame and writes it to the label.
 */
#include "effects/MoneyRoll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"

namespace scoop {

void MoneyRoll::LateUpdate() {
    const GameController* gc = GameController::instance.Get();
    UiText* text = label.Get();
    if (!gc || !text) return;
    const int64_t target = gc->money;
    if (!started) {
        // The level opens on its money as it is, with no roll from zero.
        started = true;
        shown = target;
        return;
    }
    if (shown == target) return;
    const double gap = static_cast<double>(target - shown);
    // Capped at 1, so a long frame lands on the target instead of passing it.
    const double share = std::min(1.0, static_cast<double>(rate) * static_cast<double>(Time::DeltaTime()));
    auto step = static_cast<int64_t>(std::llround(gap * share));
    // A gap of 3 at a share of 0.15 rounds to 0; without this the roll would stall there.
    if (step == 0) step = gap > 0 ? 1 : -1;
    shown += step;
    text->text = std::to_string(shown);
}

}  // namespace scoop
