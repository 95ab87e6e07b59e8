#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Switches the confetti on once 90 % of the level's trash is gone.
class ConfettiController : public Behaviour {
public:
    // The holder's first child, looked up at start; inactive until the level is nearly clean.
    Ref<Node> Confetti;

    void Start() override;
    void Update() override;
};

}  // namespace scoop
