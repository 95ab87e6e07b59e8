#include "driving/PlayerController.h"

namespace scoop {

void PlayerController::Start() {}
void PlayerController::FixedUpdate() {}
void PlayerController::MoveToStartPosition() {}

}  // namespace scoop
