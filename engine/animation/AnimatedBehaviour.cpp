#include "engine/animation/AnimatedBehaviour.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/scene/Scene.h"

namespace scoop {

namespace {
uint64_t nextCreationOrder = 1;
}

AnimatedBehaviour::AnimatedBehaviour() : creationOrder(nextCreationOrder++) {}

void AnimatedBehaviour::OnEnable() {
    if (Scene* scene = GetScene()) scene->GetSystem<AnimationSystem>().Add(*this);
}

void AnimatedBehaviour::OnDisable() {
    // FindSystem: a scene being unloaded must not grow a system on the way out.
    if (Scene* scene = GetScene()) {
        if (auto* system = scene->FindSystem<AnimationSystem>()) system->Remove(*this);
    }
}

}  // namespace scoop
