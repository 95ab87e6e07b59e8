#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/UiElements.h"

namespace scoop {

// Calls its bound actions each time its node becomes active: opening the map panel fills it
// and freezes the truck.
class ActionsOnEnable : public Behaviour {
public:
    std::vector<BoundAction> onEnable;  // set per scene

    void OnEnable() override;
};

}  // namespace scoop
