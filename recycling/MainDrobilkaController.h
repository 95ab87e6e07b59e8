#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;

// The crusher's effects, played from an animation event.
class MainDrobilkaController : public Behaviour {
public:
    Ref<Animator> Line;          // set per scene: the recycler line's animator
    Ref<Node> ParticleEffect;    // set per scene: template of the crushing effect

    // Bound to an animation event.
    void Effects();
};

}  // namespace scoop
