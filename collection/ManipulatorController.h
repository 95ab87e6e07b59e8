#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;

// The claw of the second truck: takes trash and bonus money like the shovel, with its own
// grab animation.
class ManipulatorController : public Behaviour {
public:
    // The container model chosen at the last pick-up attempt.
    Ref<Node> _parent;
    // Taken from the own node at start.
    Ref<Animator> _animator;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scoop
