#include "collection/ShowelController.h"

namespace scoop {

void ShowelController::OnTriggerEnter(Collider&) {}

}  // namespace scoop
