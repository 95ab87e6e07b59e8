#include "recycling/SimpleRecycleController.h"

namespace scoop {

void SimpleRecycleController::moveMe(Node*) {}

}  // namespace scoop
