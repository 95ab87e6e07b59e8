/*
 * Starts the work animation when a collider whose node is tagged Garbage enters; other colliders
 * are ignored.
 */
#include "recycling/DrobilkaController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

namespace scoop {

void DrobilkaController::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Garbage")) return;
    if (_animator) _animator->Play("Work");
}

}  // namespace scoop
