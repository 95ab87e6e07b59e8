#include "state/NextLevelController.h"

namespace scoop {

void NextLevelController::Start() {}
void NextLevelController::Update() {}

}  // namespace scoop
