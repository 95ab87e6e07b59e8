/*
 * Advances a task number when a tagged collider enters; entering during tasks 0, 1, 3 or 4 changes
 * nothing.
 */
#include "tutorial/HintHelper.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "tutorial/GameHints.h"

namespace scoop {

void HintHelper::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    if (GameHints* hints = gameHint.Get(); hints && hints->currentTask == 2) hints->currentTask = 3;
}

}  // namespace scoop
