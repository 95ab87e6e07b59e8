#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// Shows the claw truck's remaining price in the UI text on its own node.
class ClawPriceText : public Behaviour {
public:
    void Update() override;
};

}  // namespace scoop
