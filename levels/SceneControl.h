#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// The scene's lighting mood: day or night, through the global emission strength every
// material reads.
class SceneControl : public Behaviour {
public:
    bool Daytime = true;  // set per scene

    void Start() override;
};

}  // namespace scoop
