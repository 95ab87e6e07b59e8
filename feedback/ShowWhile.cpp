/*
 * Compares both nodes in LateUpdate and switches the target only on a difference; a missing source
 * hides it.
 */
#include "feedback/ShowWhile.h"

#include "engine/scene/Node.h"

namespace scoop {

void ShowWhile::LateUpdate() {
    const Node* from = source.Get();
    Node* to = target.Get();
    if (!to) return;
    const bool show = from && from->ActiveInHierarchy();
    if (to->ActiveSelf() != show) to->SetActive(show);
}

}  // namespace scoop
