#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// A button target that opens the publisher SDK's own settings screen.
class VellumCall : public Behaviour {
public:
    void CallVellum();
};

}  // namespace scoop
