#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// A full-screen canvas (the start screen) that its control removes.
class FullCanvaController : public Behaviour {
public:
    // Bound to the canvas's control: removes this node and its children.
    void Destroy();
};

}  // namespace scoop
