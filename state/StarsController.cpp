#include "state/StarsController.h"

namespace scoop {

void StarsController::Update() {}

}  // namespace scoop
