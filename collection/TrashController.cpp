#include "collection/TrashController.h"

namespace scoop {

void TrashController::Start() {}
void TrashController::Update() {}
void TrashController::Move(Node*) {}

}  // namespace scoop
