#include "recycling/MainDrobilkaController.h"

namespace scoop {

void MainDrobilkaController::Effects() {}

}  // namespace scoop
