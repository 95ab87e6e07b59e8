#include "upgrades/UiController.h"

namespace scoop {

void UiController::Start() {}

void UiController::UpdateUI() {}
void UiController::UpdateProggres() {}
void UiController::ActivateFullTextCanva(bool) {}
void UiController::UseMoneyAnim() {}
void UiController::CheckFreeCapacity() {}
void UiController::CheckFreeSpeed() {}
void UiController::CheckFreeIncome() {}
void UiController::UpdateProgressBar(int) {}
void UiController::UpdateUpgradePanel() {}

}  // namespace scoop
