#include "recycling/DrobilkaController.h"

namespace scoop {

void DrobilkaController::OnTriggerEnter(Collider&) {}

}  // namespace scoop
