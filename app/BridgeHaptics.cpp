#include "app/BridgeHaptics.h"

namespace scoop {

BridgeHaptics::BridgeHaptics(std::unique_ptr<AndroidBridge> b) : bridge(std::move(b)) {}

void BridgeHaptics::Vibrate() {
    if (!bridge) return;
    if (!lookedUp) {
        // The same service lookup a phone's vibrator takes; an empty step leaves it unset.
        lookedUp = true;
        if (const BridgeObject player = bridge->FindPlayerClass()) {
            if (const BridgeObject activity = bridge->GetStaticObjectField(player, "currentActivity")) {
                vibrator = bridge->CallObjectMethod(activity, "getSystemService", "vibrator");
            }
        }
    }
    if (vibrator) bridge->CallVoidMethod(vibrator, "vibrate", kDefaultMilliseconds);
}

}  // namespace scoop
