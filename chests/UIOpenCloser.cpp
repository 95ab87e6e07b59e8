/*
 * Closing takes two calls: Close only starts the animation, and the node stays active until
 * DisableGO.
 */
#include "chests/UIOpenCloser.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace scoop {

void UIOpenCloser::Close() {
    if (Animator* animator = GetComponent<Animator>()) animator->Play("Close", 0);
}

void UIOpenCloser::DisableGO() {
    GetNode()->SetActive(false);
}

}  // namespace scoop
