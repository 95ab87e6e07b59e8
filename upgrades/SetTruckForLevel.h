#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// Marks a level that is played with a given truck; read by the game controller on its own node.
class SetTruckForLevel : public Behaviour {
public:
    int _truckID = 0;  // set per scene
};

}  // namespace scoop
