/*
 * Idles until _imTaked is set from outside, then steps a flight towards the node found at Start,
 * credits the money once on arrival and destroys its own node. Without a controller or an upgrade
 * system the node still goes, but nothing is credited.
 */
#include "upgrades/BonusMoneyController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "upgrades/MoneyFlight.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

void BonusMoneyController::Start() { _target = GetScene()->Find("MoneyImage"); }

void BonusMoneyController::Update() {
    if (!_imTaked || arrived) return;
    if (!MoneyFlight::Step(*GetNode(), _target.Get(), 100.0f)) return;
    arrived = true;
    if (GameController* game = GameController::instance.Get(); game && game->updSystem) {
        // Widened and clamped: a huge scene-set amount must not overflow into a debit.
        const int64_t sum = static_cast<int64_t>(_countOfMoney) + game->updSystem->IncomeValue();
        // With an income value of 50, a base of 2147483600 sums to 2147483650 and is credited as
        // 2147483647.
        game->AddMoney(static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max())));
    }
    GetNode()->Destroy();
}

}  // namespace scoop
