#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Lets a control or an animation event switch a node on or off: the map's entries open the
// pop-up through it before asking it to fill itself.
class NodeSwitch : public Behaviour {
public:
    Ref<Node> target;  // set per scene

    void Activate();
    void Deactivate();
};

}  // namespace scoop
