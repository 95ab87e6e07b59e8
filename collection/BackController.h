#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// Finds the first child of its own node that has no children of its own.
class BackController : public Behaviour {
public:
    // nullptr when every child has a child.
    Node* GetSpace();
};

}  // namespace scoop
