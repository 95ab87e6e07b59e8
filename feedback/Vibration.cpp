#include "feedback/Vibration.h"

#include "engine/core/Haptics.h"

namespace scoop {

void Vibration::Awake() { instance = this; }

// Deliberately not gated by the haptics switch: the scene turns this on for a reason of its own.
void Vibration::Update() {
    if (isVibration) Haptics::Vibrate();
}

}  // namespace scoop
