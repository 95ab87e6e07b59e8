#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// A button target that asks the platform to hand the player the game's recording (the
// settings panel's "SAVE REPLAY").
class ReplayCall : public Behaviour {
public:
    void SaveReplay();
};

}  // namespace scoop
