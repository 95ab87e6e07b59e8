/*
 * Wraps a node in a new container under startPosition; if the node, startPosition or the new
 * container is null, nothing is moved.
 */
#include "recycling/SimpleRecycleController.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"

namespace scoop {

void SimpleRecycleController::moveMe(Node* go) {
    if (!go || !startPosition) return;
    Node* container = Instantiate(itemContainer.Get(), startPosition.Get());
    if (!container) return;
    go->SetParent(container, true);
}

}  // namespace scoop
