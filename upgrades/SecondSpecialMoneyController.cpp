/*
 * Steps the flight at speed 75 and destroys the node on arrival; without a target it stays.
 */
#include "upgrades/SecondSpecialMoneyController.h"

#include "engine/scene/Node.h"
#include "upgrades/MoneyFlight.h"

namespace scoop {

void SecondSpecialMoneyController::Update() {
    if (MoneyFlight::Step(*GetNode(), _target.Get(), 75.0f)) GetNode()->Destroy();
}

}  // namespace scoop
