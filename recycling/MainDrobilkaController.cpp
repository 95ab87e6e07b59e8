/*
 * Spawns the particle template under this node and plays Resize on Line, each only when set.
 */
#include "recycling/MainDrobilkaController.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Instantiate.h"

namespace scoop {

void MainDrobilkaController::Effects() {
    if (ParticleEffect) Instantiate(ParticleEffect.Get(), GetNode());
    if (Line) Line->Play("Resize");
}

}  // namespace scoop
