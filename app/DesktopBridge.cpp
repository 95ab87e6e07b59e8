/*
 * Answers the bridge's lookups with fixed handles and plays vibrations through SDL. Callers walk
 * from player class to activity to vibrator, and the last step opens the device; until it
 * succeeds, both void calls return false. A name or handle that does not match gives an empty
 * object or false.
 */
#include "app/DesktopBridge.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"

namespace scoop {

DesktopBridge::DesktopBridge(float strength) : strength(std::clamp(strength, 0.0f, 1.0f)) {}

DesktopBridge::~DesktopBridge() {
    // The device is closed before the subsystem it belongs to is shut down.
    if (haptic) SDL_HapticClose(haptic);
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

BridgeObject DesktopBridge::FindPlayerClass() { return playerClassObject; }

BridgeObject DesktopBridge::GetStaticObjectField(BridgeObject ownerClass, std::string_view field) {
    if (ownerClass == playerClassObject && field == "currentActivity") return activityObject;
    return {};
}

BridgeObject DesktopBridge::CallObjectMethod(BridgeObject target, std::string_view method,
                                             std::string_view argument) {
    if (target != activityObject || method != "getSystemService" || argument != "vibrator") return {};
    OpenRumbleDevice();
    return haptic ? vibratorObject : BridgeObject{};
}

bool DesktopBridge::CallVoidMethod(BridgeObject target, std::string_view method,
                                   std::int64_t argument) {
    if (target != vibratorObject || method != "vibrate" || !haptic) return false;
    // Nothing to play counts as success, and SDL is not called.
    if (argument <= 0) return true;
    // SDL takes 32-bit lengths and reads the largest one as "forever".
    std::int64_t longest = static_cast<std::int64_t>(SDL_HAPTIC_INFINITY) - 1;
    auto length = static_cast<Uint32>(std::min(argument, longest));
    return SDL_HapticRumblePlay(haptic, strength, length) == 0;
}

bool DesktopBridge::CallVoidMethod(BridgeObject target, std::string_view method) {
    if (target != vibratorObject || method != "cancel" || !haptic) return false;
    return SDL_HapticRumbleStop(haptic) == 0;
}

void DesktopBridge::OpenRumbleDevice() {
    // The search runs once, whatever its outcome, so a device plugged in later is not noticed.
    if (lookedForDevice) return;
    lookedForDevice = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Debug::Log(std::string("DesktopBridge: no haptics: ") + SDL_GetError());
        return;
    }
    subsystemStarted = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            haptic = device;
            return;
        }
        // Devices that cannot rumble are closed again; only the chosen one stays open, for the
        // destructor to close.
        SDL_HapticClose(device);
    }
}

}  // namespace scoop
