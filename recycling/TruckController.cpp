#include "recycling/TruckController.h"

namespace scoop {

void TruckController::Update() {}
void TruckController::OnTriggerEnter(Collider&) {}
void TruckController::OnTriggerExit(Collider&) {}
Routine TruckController::AcceptRecRequest() { co_return; }

}  // namespace scoop
