#pragma once

#include <cstdint>
#include <string_view>

#include "feedback/AndroidBridge.h"

namespace scoop {

// The browser's answer to the vibration service: the player class and its activity are
// stand-ins, and the "vibrator" service is navigator.vibrate where the browser has it (phones
// with Chrome, Firefox for Android). Without it there is no vibrator service and nothing happens.
class WebBridge final : public AndroidBridge {
public:
    BridgeObject FindPlayerClass() override;
    BridgeObject GetStaticObjectField(BridgeObject ownerClass, std::string_view field) override;
    BridgeObject CallObjectMethod(BridgeObject target, std::string_view method,
                                  std::string_view argument) override;
    bool CallVoidMethod(BridgeObject target, std::string_view method, std::int64_t argument) override;
    bool CallVoidMethod(BridgeObject target, std::string_view method) override;

private:
    static constexpr BridgeObject playerClassObject{1};
    static constexpr BridgeObject activityObject{2};
    static constexpr BridgeObject vibratorObject{3};
};

}  // namespace scoop
