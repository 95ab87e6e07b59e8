#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class UiText;

// A frame-rate readout from a moving average of the frame time.
class showFPS : public Behaviour {
public:
    Ref<UiText> fpsText;
    float deltaTime = 0.0f;  // the smoothed frame time

    void Update() override;
};

}  // namespace scoop
