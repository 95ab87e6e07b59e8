#include "recycling/MoneySpotController.h"

namespace scoop {

void MoneySpotController::Update() {}
Routine MoneySpotController::DropMoney() { co_return; }

}  // namespace scoop
