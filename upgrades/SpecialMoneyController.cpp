/*
 * Flies from its first Update without waiting for a touch, then credits the income value once and
 * destroys the node, even when no controller or upgrade system is there to credit.
 */
#include "upgrades/SpecialMoneyController.h"

#include "engine/scene/Node.h"
#include "state/GameController.h"
#include "upgrades/MoneyFlight.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

void SpecialMoneyController::Update() {
    if (arrived || !MoneyFlight::Step(*GetNode(), _target.Get(), 100.0f)) return;
    arrived = true;
    if (GameController* game = GameController::instance.Get(); game && game->updSystem)
        game->AddMoney(game->updSystem->IncomeValue());
    GetNode()->Destroy();
}

}  // namespace scoop
