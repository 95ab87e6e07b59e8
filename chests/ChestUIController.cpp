#include "chests/ChestUIController.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace scoop {

// Opening is the panel's default animator state, played whenever the node is switched on.
void ChestUIController::Open() {}

void ChestUIController::Close() {
    if (Animator* animator = GetComponent<Animator>()) animator->Play("Close", 0);
}

void ChestUIController::DisableGO() {
    GetNode()->SetActive(false);
}

}  // namespace scoop
