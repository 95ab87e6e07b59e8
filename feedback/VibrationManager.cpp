/*
 * Passes vibrate and cancel requests to the platform's vibrator once two gates open: the haptics
 * setting, asked afresh on each call, and a lazy set-up that goes from player class to activity to
 * vibrator service. All state is static, so the outcome of the set-up, found or missing, holds
 * until SetBridge or ResetForTests clears it.
 */
#include "feedback/VibrationManager.h"

#include <string>
#include <utility>

#include "engine/core/Debug.h"

namespace scoop {

BridgeObject VibrationManager::playerClass;
BridgeObject VibrationManager::currentActivity;
BridgeObject VibrationManager::vibrator;
std::unique_ptr<AndroidBridge> VibrationManager::bridge;
std::function<bool()> VibrationManager::hapticsProvider;
bool VibrationManager::setUpDone = false;
bool VibrationManager::callFailureLogged = false;

void VibrationManager::Vibrate(std::int64_t miliseconds) {
    // Checked before VibratorReady, so calls made with haptics off neither run the set-up nor log
    // anything.
    if (!HapticsOn()) return;
    if (!VibratorReady()) return;
    ReportCallFailure(bridge->CallVoidMethod(vibrator, "vibrate", miliseconds), "vibrate");
}

void VibrationManager::Cancel() {
    if (!HapticsOn()) return;
    if (!VibratorReady()) return;
    ReportCallFailure(bridge->CallVoidMethod(vibrator, "cancel"), "cancel");
}

bool VibrationManager::IsAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

void VibrationManager::SetHapticsProvider(std::function<bool()> provider) {
    hapticsProvider = std::move(provider);
}

void VibrationManager::SetBridge(std::unique_ptr<AndroidBridge> newBridge) {
    // The provider is left alone here, so the haptics setting carries over to the new bridge;
    // ResetForTests drops it as well.
    ForgetSetUp();
    bridge = std::move(newBridge);
}

void VibrationManager::ResetForTests() {
    ForgetSetUp();
    bridge.reset();
    hapticsProvider = nullptr;
}

bool VibrationManager::HapticsOn() { return hapticsProvider ? hapticsProvider() : true; }

bool VibrationManager::VibratorReady() {
    if (!setUpDone) {
        // Set before SetUp runs and whatever it finds, so a failure is not retried: two Vibrate
        // calls without a bridge log one message.
        setUpDone = true;
        SetUp();
    }
    // This result is what lets Vibrate and Cancel dereference bridge without a check of their own.
    return bridge && vibrator;
}

// Stops at the first piece that is missing and says which; the vibrator then stays unset
// and every later call is skipped without touching the bridge again.
void VibrationManager::SetUp() {
    if (!bridge) {
        Debug::Log("VibrationManager: no platform bridge; vibration is off");
        return;
    }
    playerClass = bridge->FindPlayerClass();
    if (!playerClass) {
        Debug::Log("VibrationManager: player class not found; vibration is off");
        return;
    }
    currentActivity = bridge->GetStaticObjectField(playerClass, "currentActivity");
    if (!currentActivity) {
        Debug::Log("VibrationManager: no current activity; vibration is off");
        return;
    }
    vibrator = bridge->CallObjectMethod(currentActivity, "getSystemService", "vibrator");
    if (!vibrator) {
        Debug::Log("VibrationManager: no vibrator service; vibration is off");
    }
}

void VibrationManager::ForgetSetUp() {
    playerClass = {};
    currentActivity = {};
    vibrator = {};
    setUpDone = false;
    // Cleared with the handles so that a new bridge can report its own first failure.
    callFailureLogged = false;
}

void VibrationManager::ReportCallFailure(bool succeeded, const char* method) {
    // One flag serves both methods: after a failed vibrate has been logged, a failed cancel stays
    // silent.
    if (succeeded || callFailureLogged) return;
    callFailureLogged = true;
    Debug::Log(std::string("VibrationManager: the vibrator's ") + method + " failed");
}

}  // namespace scoop
