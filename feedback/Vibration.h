#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Asks the platform for its default vibration every frame while switched on in the scene;
// not gated by the haptics setting.
class Vibration : public Behaviour {
public:
    static inline Ref<Vibration> instance;
    bool isVibration = false;  // set per scene

    void Awake() override;
    void Update() override;
};

}  // namespace scoop
