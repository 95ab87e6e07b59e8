#pragma once

#include <cstdint>
#include <string_view>

#include "feedback/AndroidBridge.h"

struct _SDL_Haptic;

namespace scoop {

// The desktop's answer to the vibration service: the player class and its activity are
// stand-ins, and the "vibrator" service is the first haptic device with rumble, played
// through SDL2. Without such a device there is no vibrator service and nothing happens.
// SDL's haptic subsystem is started on the vibrator lookup and stopped with the bridge.
class DesktopBridge final : public AndroidBridge {
public:
    // strength: the rumble strength from 0 to 1 for every vibration.
    explicit DesktopBridge(float strength = 0.75f);
    ~DesktopBridge() override;
    DesktopBridge(const DesktopBridge&) = delete;
    DesktopBridge& operator=(const DesktopBridge&) = delete;

    BridgeObject FindPlayerClass() override;
    BridgeObject GetStaticObjectField(BridgeObject ownerClass, std::string_view field) override;
    BridgeObject CallObjectMethod(BridgeObject target, std::string_view method,
                                  std::string_view argument) override;
    bool CallVoidMethod(BridgeObject target, std::string_view method, std::int64_t argument) override;
    bool CallVoidMethod(BridgeObject target, std::string_view method) override;

    // Whether the vibrator lookup found a device that can rumble.
    bool HasRumble() const { return haptic != nullptr; }

private:
    static constexpr BridgeObject playerClassObject{1};
    static constexpr BridgeObject activityObject{2};
    static constexpr BridgeObject vibratorObject{3};

    void OpenRumbleDevice();

    float strength;
    bool subsystemStarted = false;
    bool lookedForDevice = false;
    _SDL_Haptic* haptic = nullptr;
};

}  // namespace scoop
