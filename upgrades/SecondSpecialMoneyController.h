#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A decorative money object: flies to its target at once and vanishes, crediting nothing.
class SecondSpecialMoneyController : public Behaviour {
public:
    Ref<Node> _target;  // set per scene

    void Update() override;
};

}  // namespace scoop
