#include "collection/NewManipulatorController.h"

namespace scoop {

void NewManipulatorController::Update() {}
void NewManipulatorController::OnTriggerStay(Collider&) {}

}  // namespace scoop
