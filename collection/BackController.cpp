#include "collection/BackController.h"

namespace scoop {

Node* BackController::GetSpace() { return nullptr; }

}  // namespace scoop
