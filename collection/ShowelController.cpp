/*
 * Passes every collider entering the shovel's trigger to the shared pick-up code, with "Work" as
 * the state.
 */
#include "collection/ShowelController.h"

#include "collection/TrashPickup.h"
#include "engine/animation/Animator.h"

namespace scoop {

void ShowelController::OnTriggerEnter(Collider& other) {
    TrashPickup::Take(*this, other, _parent, showelAnimator, "Work");
}

}  // namespace scoop
