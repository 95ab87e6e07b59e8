#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The trigger volume that opens the world map when the truck drives into it. It never closes
// the map: the map's own controls do.
class LevelMapTrigger : public Behaviour {
public:
    Ref<Node> LevelsObject;  // set per scene: the map panel

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scoop
