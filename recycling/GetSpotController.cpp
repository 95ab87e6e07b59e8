#include "recycling/GetSpotController.h"

namespace scoop {

void GetSpotController::Update() {}

}  // namespace scoop
