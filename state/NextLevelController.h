#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The HUD's next-level control: hidden at start, shown from 80 % progress on.
class NextLevelController : public Behaviour {
public:
    Ref<Node> NextLevelContainer;  // set per scene

    void Start() override;
    void Update() override;
};

}  // namespace scoop
