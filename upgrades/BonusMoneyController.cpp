#include "upgrades/BonusMoneyController.h"

namespace scoop {

void BonusMoneyController::Start() {}
void BonusMoneyController::Update() {}

}  // namespace scoop
