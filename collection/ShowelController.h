#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;

// The shovel of the first truck: takes trash and bonus money that enter its trigger volume
// while the container has room.
class ShowelController : public Behaviour {
public:
    // The container model chosen at the last pick-up attempt.
    Ref<Node> _parent;
    Ref<Animator> showelAnimator;  // set per scene

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scoop
