#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class StackSystem;

// The item container's converter: shows a note while the container is under way and, at the
// end of its animation, adds a note to the stack and removes the container with the piece.
class Convertor : public Behaviour {
public:
    Ref<Node> money;  // set per template: the note shown inside the container
    // Set by the intake for each container.
    Ref<StackSystem> stackSystem;

    // Both bound to events of the container's animation.
    void Convert();
    void MoveToStack();
};

}  // namespace scoop
