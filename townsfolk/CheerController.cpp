/*
 * Starts the cheer animation on a fixed list of people when a node tagged Player enters the
 * trigger, passing over empty entries.
 */
#include "townsfolk/CheerController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "townsfolk/RunHumanController.h"

namespace scoop {

void CheerController::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    for (const Ref<Node>& person : nearPersons) {
        Node* n = person.Get();
        if (!n) continue;
        Animator* anim = n->GetComponent<Animator>();
        if (!anim) continue;
        const RunHumanController* resident = n->GetComponent<RunHumanController>();
        // Someone without a RunHumanController cannot be fleeing and cheers too.
        if (!resident || !resident->startRun) anim->Play("Cheer");
    }
}

}  // namespace scoop
