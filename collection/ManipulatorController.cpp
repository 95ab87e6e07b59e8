#include "collection/ManipulatorController.h"

namespace scoop {

void ManipulatorController::Start() {}
void ManipulatorController::OnTriggerEnter(Collider&) {}

}  // namespace scoop
