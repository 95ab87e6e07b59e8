/*
 * Exercises DesktopBridge directly and through VibrationManager on a machine without a haptic
 * device. A call chain leads from the player class through its currentActivity field to the
 * "vibrator" service, and a wrong object or name at a link must give an empty object or false.
 * VibrationManager keeps static state, so the case that installs a bridge in it resets it before
 * and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "app/DesktopBridge.h"
#include "feedback/VibrationManager.h"

namespace scoop {
namespace {

using ::testing::ElementsAre;

// The test machines have no haptic device; on one that has, the no-device cases skip.
TEST(DesktopBridge, WithoutARumbleDeviceThereIsNoVibratorAndCallsDoNothing) {
    DesktopBridge bridge;
    BridgeObject playerClass = bridge.FindPlayerClass();
    ASSERT_TRUE(playerClass);
    BridgeObject activity = bridge.GetStaticObjectField(playerClass, "currentActivity");
    ASSERT_TRUE(activity);
    BridgeObject vibrator = bridge.CallObjectMethod(activity, "getSystemService", "vibrator");
    // Asked after the lookup above, so the answer comes from a bridge that has already searched
    // for a device.
    if (bridge.HasRumble()) GTEST_SKIP() << "this machine has a rumble device";

    EXPECT_FALSE(vibrator);
    EXPECT_FALSE(bridge.CallVoidMethod(vibrator, "vibrate", 15));
    EXPECT_FALSE(bridge.CallVoidMethod(vibrator, "cancel"));
    // A second lookup neither finds a device nor starts SDL's haptics again.
    EXPECT_FALSE(bridge.CallObjectMethod(activity, "getSystemService", "vibrator"));
}

TEST(DesktopBridge, AnswersOnlyTheCallsTheVibrationServiceMakes) {
    DesktopBridge bridge;
    BridgeObject playerClass = bridge.FindPlayerClass();
    BridgeObject activity = bridge.GetStaticObjectField(playerClass, "currentActivity");
    EXPECT_FALSE(bridge.GetStaticObjectField(playerClass, "somethingElse"));
    EXPECT_FALSE(bridge.GetStaticObjectField(activity, "currentActivity"));
    EXPECT_FALSE(bridge.CallObjectMethod(activity, "getSystemService", "audio"));
    EXPECT_FALSE(bridge.CallObjectMethod(playerClass, "getSystemService", "vibrator"));
    EXPECT_FALSE(bridge.CallVoidMethod(activity, "vibrate", 15));
    EXPECT_FALSE(bridge.CallVoidMethod(BridgeObject{}, "cancel"));
}

TEST(DesktopBridge, DrivenByTheManagerWithoutADeviceLogsOnceAndNeverFails) {
    VibrationManager::ResetForTests();
    auto owned = std::make_unique<DesktopBridge>();
    // SetBridge takes ownership, so this pointer is good only while the manager holds the bridge.
    // That is why HasRumble is read before the closing reset.
    DesktopBridge* bridge = owned.get();
    VibrationManager::SetBridge(std::move(owned));
    LogCapture log;

    VibrationManager::Vibrate(15);
    // The repeat matters: three calls in a row must still leave a single log line.
    VibrationManager::Vibrate(15);
    VibrationManager::Cancel();
    const bool hasRumble = bridge->HasRumble();
    VibrationManager::ResetForTests();  // closes SDL's haptics again
    if (hasRumble) GTEST_SKIP() << "this machine has a rumble device";

    EXPECT_THAT(log.Lines(), ElementsAre("VibrationManager: no vibrator service; vibration is off"));
}

}  // namespace
}  // namespace scoop
