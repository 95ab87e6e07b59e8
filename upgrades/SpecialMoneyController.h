#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A released money note: flies to the money icon at once and credits the income value there.
class SpecialMoneyController : public Behaviour {
public:
    // Set by the money spot when it attaches the component.
    Ref<Node> _target;

    void Update() override;

private:
    // Credited once: the node lives on until the end of the frame.
    bool arrived = false;
};

}  // namespace scoop
