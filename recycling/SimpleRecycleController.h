#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;

// The recycler's trigger volume: names the intake node the unloaded pieces fly to.
class SimpleRecycleController : public Behaviour {
public:
    Ref<Node> startPosition;  // set per scene: the intake node
    Ref<Node> itemContainer;  // set per scene: template of the item container
    Ref<Animator> anim;       // set per scene

    // Puts a node into a fresh item container under the intake node.
    void moveMe(Node* go);
};

}  // namespace scoop
