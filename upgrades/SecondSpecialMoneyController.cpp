#include "upgrades/SecondSpecialMoneyController.h"

namespace scoop {

void SecondSpecialMoneyController::Update() {}

}  // namespace scoop
