#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// The reward panel's own component: its close control plays the animator's "Close" state,
// whose clip ends by calling DisableGO.
class ChestUIController : public Behaviour {
public:
    void Open();
    void Close();
    void DisableGO();
};

}  // namespace scoop
