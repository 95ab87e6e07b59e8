#pragma once

#include <cstdint>

#include "feedback/DesktopBridge.h"

namespace scoop {

// The desktop's platform vibration (Haptics::Vibrate): a default-length rumble on the first
// haptic device that has one, found through the desktop vibrator bridge; nothing without one.
class DesktopHaptics {
public:
    static constexpr std::int64_t kDefaultMilliseconds = 400;

    void Vibrate();

private:
    DesktopBridge bridge;
    bool lookedUp = false;
    BridgeObject vibrator{};
};

}  // namespace scoop
