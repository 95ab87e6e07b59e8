#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A HUD star marker: shows its child once the level's progress reaches a percentage.
class StarsController : public Behaviour {
public:
    int desiredProggres = 0;  // set per scene, a percentage
    Ref<Node> child;          // set per scene

    void Update() override;
};

}  // namespace scoop
