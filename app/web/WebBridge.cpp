/*
 * Answers the bridge's lookups by comparing handles and names: the player class leads to the
 * activity and the activity to the vibrator, while an unknown request gets an empty handle or
 * false.
 */
#include "app/web/WebBridge.h"

#include "app/web/WebPlatform.h"

#include <algorithm>

namespace scoop {

BridgeObject WebBridge::FindPlayerClass() {
    return playerClassObject;
}

BridgeObject WebBridge::GetStaticObjectField(BridgeObject ownerClass, std::string_view field) {
    if (ownerClass == playerClassObject && field == "currentActivity") return activityObject;
    return {};
}

BridgeObject WebBridge::CallObjectMethod(BridgeObject target, std::string_view method,
                                         std::string_view argument) {
    if (target != activityObject || method != "getSystemService" || argument != "vibrator") return {};
    return scoop_web_can_vibrate() != 0 ? vibratorObject : BridgeObject{};
}

bool WebBridge::CallVoidMethod(BridgeObject target, std::string_view method, std::int64_t argument) {
    if (target != vibratorObject || method != "vibrate") return false;
    // No duration counts as handled but is not passed on, because a vibrate of 0 is how cancel
    // below stops a running vibration.
    if (argument <= 0) return true;
    // The browser takes an unsigned long; ten seconds is far beyond any vibration the game asks for.
    return scoop_web_vibrate(static_cast<int>(std::min<std::int64_t>(argument, 10000))) != 0;
}

bool WebBridge::CallVoidMethod(BridgeObject target, std::string_view method) {
    if (target != vibratorObject || method != "cancel") return false;
    return scoop_web_vibrate(0) != 0;
}

}  // namespace scoop
