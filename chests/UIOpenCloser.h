#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// A panel's closing: Close plays its "Close" state, whose end calls DisableGO.
class UIOpenCloser : public Behaviour {
public:
    void Close();
    void DisableGO();
};

}  // namespace scoop
