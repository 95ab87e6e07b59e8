#include "recycling/TrashItemController.h"

namespace scoop {

void TrashItemController::Update() {}
void TrashItemController::MoveStarter(Node*) {}

}  // namespace scoop
