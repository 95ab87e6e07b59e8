#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class UiText;

// Rolls the money label to the game controller's money instead of jumping there: after the
// HUD has written the new value, the label shows a number that runs up (or down) to it within
// about half a second. Only the text shown changes; the money is the controller's.
class MoneyRoll : public Behaviour {
public:
    Ref<UiText> label;  // set per scene: the HUD's money label
    // Share of the way left that the shown number covers in a second; at least one a frame.
    float rate = 9.0f;

    void LateUpdate() override;

    int64_t Shown() const { return shown; }

private:
    bool started = false;
    int64_t shown = 0;
};

}  // namespace scoop
