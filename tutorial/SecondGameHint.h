#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A hint that goes away for good once the claw truck is in use.
class SecondGameHint : public Behaviour {
public:
    Ref<Node> Hint1;  // set per scene

    void Update() override;
};

}  // namespace scoop
