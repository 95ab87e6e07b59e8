#pragma once

#include <cstdint>
#include <memory>

#include "feedback/AndroidBridge.h"

namespace scoop {

// The platform's own vibration (Haptics::Vibrate): a default-length vibration through the
// platform's vibrator bridge (desktop: SDL rumble; browser: navigator.vibrate); nothing where
// the bridge finds no vibrator.
class BridgeHaptics {
public:
    static constexpr std::int64_t kDefaultMilliseconds = 400;

    explicit BridgeHaptics(std::unique_ptr<AndroidBridge> bridge);
    void Vibrate();

private:
    std::unique_ptr<AndroidBridge> bridge;
    bool lookedUp = false;
    BridgeObject vibrator{};
};

}  // namespace scoop
