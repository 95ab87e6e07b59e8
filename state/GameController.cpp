#include "state/GameController.h"

namespace scoop {

void GameController::Awake() {}
void GameController::Start() {}

void GameController::UpdateData() {}
void GameController::AddMoney(int) {}
void GameController::MinusMoney(int) {}
void GameController::ChangeTruckId(int) {}
void GameController::PayForClaw(int) {}
void GameController::BuyingClaw() {}
void GameController::MoneyAnimation() {}
void GameController::SetSound(bool) {}
void GameController::SetHabtic(bool) {}
void GameController::DisableStars() {}
void GameController::SetStars() {}
void GameController::PlayTakeSound(bool) {}
void GameController::PlayUpdateSound() {}
void GameController::PlayMoneySound() {}
void GameController::PlayChestSound() {}
void GameController::PlayCompleSound() {}

void GameController::RecalculateProgress() {}
void GameController::UpdateLevel() {}
void GameController::NextLevel() {}
void GameController::LoadLevel(int) {}

}  // namespace scoop
