/*
 * Passes every collider that enters the claw's trigger to the shared pick-up code, with
 * "ManipAnim" as the grab state.
 */
#include "collection/ManipulatorController.h"

#include "collection/TrashPickup.h"
#include "engine/animation/Animator.h"

namespace scoop {

void ManipulatorController::Start() {
    _animator = GetComponent<Animator>();
}

void ManipulatorController::OnTriggerEnter(Collider& other) {
    TrashPickup::Take(*this, other, _parent, _animator, "ManipAnim");
}

}  // namespace scoop
