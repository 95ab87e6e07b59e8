#include "upgrades/SpecialMoneyController.h"

namespace scoop {

void SpecialMoneyController::Update() {}

}  // namespace scoop
