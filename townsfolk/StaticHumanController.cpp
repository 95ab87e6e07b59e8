/*
 * Replays the cheer while its flag is set; ResetCheer ends that, and CheerParticlePlay makes a new
 * effect from the template on each call.
 */
#include "townsfolk/StaticHumanController.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"

namespace scoop {

void StaticHumanController::Update() {
    if (!startCheering) return;
    if (Animator* anim = GetComponent<Animator>()) anim->Play("Cheer");
}

void StaticHumanController::ResetCheer() { startCheering = false; }

void StaticHumanController::CheerParticlePlay() {
    if (Node* effect = cheerParticle.Get()) Instantiate(effect, GetNode());
}

}  // namespace scoop
