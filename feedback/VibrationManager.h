#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "feedback/AndroidBridge.h"

namespace scoop {

// Short vibrations on pick-ups and recycling, sent to the Android vibrator service through
// a bridge to the Android runtime, only while haptics are on. A static class: the set-up
// (player class, its current activity, the activity's vibrator service) runs once per
// process, on the first Vibrate or Cancel that gets past the haptics check, and what it
// found stays in use. Main thread only.
class VibrationManager {
public:
    VibrationManager() = delete;

    // One vibration of the given length; does nothing while haptics are off.
    static void Vibrate(std::int64_t miliseconds);

    // Stops a running vibration; does nothing while haptics are off.
    static void Cancel();

    // True only in an Android build.
    static bool IsAndroid();

    // Where the haptics setting is read on every call (the game controller's Habtic).
    // Without a provider haptics count as on, as in a new save; nullptr restores that.
    static void SetHapticsProvider(std::function<bool()> provider);

    // The bridge to use from now on: RecordingBridge in tests, DesktopBridge in the desktop
    // app, WebBridge in the browser, JniBridge on Android. Objects found by an earlier bridge
    // belong to it, so the set-up runs again on the next call. nullptr leaves vibration off.
    static void SetBridge(std::unique_ptr<AndroidBridge> bridge);

    // Back to the state at process start: no bridge, no provider, no set-up, nothing logged.
    static void ResetForTests();

private:
    static bool HapticsOn();
    // Runs the set-up the first time; true while a vibrator is there to call.
    static bool VibratorReady();
    static void SetUp();
    static void ForgetSetUp();
    static void ReportCallFailure(bool succeeded, const char* method);

    // Set once by the set-up.
    static BridgeObject playerClass;
    static BridgeObject currentActivity;
    static BridgeObject vibrator;

    static std::unique_ptr<AndroidBridge> bridge;
    static std::function<bool()> hapticsProvider;
    static bool setUpDone;
    // A failing vibrate would otherwise log on every pick-up.
    static bool callFailureLogged;
};

}  // namespace scoop
