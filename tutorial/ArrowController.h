#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A direction arrow that rides with the truck and lies flat, pointing at its target.
class ArrowController : public Behaviour {
public:
    // Set per scene.
    Ref<Node> Player;
    Ref<Node> Target;

    void Update() override;
};

}  // namespace scoop
