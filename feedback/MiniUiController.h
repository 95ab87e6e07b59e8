#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Node;

// Shows and hides a small panel from one control.
class MiniUiController : public Behaviour {
public:
    Ref<Node> TaskPanel;

    // Bound to the control: the panel to the opposite of its own active flag.
    void Active();
};

}  // namespace scoop
