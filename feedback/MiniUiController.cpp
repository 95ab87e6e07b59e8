/*
 * Flips the panel's own active flag, and does nothing when no panel is bound.
 */
#include "feedback/MiniUiController.h"

#include "engine/scene/Node.h"

namespace scoop {

void MiniUiController::Active() {
    if (Node* panel = TaskPanel.Get()) panel->SetActive(!panel->ActiveSelf());
}

}  // namespace scoop
