/*
 * Searches children in order on every call and keeps no record of earlier results.
 */
#include "collection/BackController.h"

namespace scoop {

Node* BackController::GetSpace() {
    Node* own = GetNode();
    for (int i = 0; i < own->ChildCount(); ++i) {
        Node* child = own->GetChild(i);
        if (child->ChildCount() == 0) return child;
    }
    return nullptr;
}

}  // namespace scoop
