#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// Closes any panel with an animator the same way as the reward panel: "Close", then DisableGO
// from the end of that animation.
class UIOpenCloser : public Behaviour {
public:
    void Close();
    void DisableGO();
};

}  // namespace scoop
