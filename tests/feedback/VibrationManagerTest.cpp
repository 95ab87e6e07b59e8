/*
 * Drives the static VibrationManager against a recording bridge and checks which platform calls
 * come out, in what order, and what is logged. A call passes the haptics provider first, then a
 * one-time set-up that finds the player class, the current activity and the vibrator, and only
 * then reaches the vibrator. Because the manager's state is static, the fixture resets it before
 * and after each test, and installs a new bridge and provider in between. The tests cover the
 * haptics gate, the set-up's lifetime, the 64-bit duration and the set-up's failure at each stage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"

namespace scoop {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The set-up calls in the order the manager makes them, each working on what the one before
// returned. Expected puts them in front of the other calls, and one test uses their number.
const std::vector<std::string> setUpLines = {
    "FindPlayerClass",
    "playerClass.currentActivity",
    "activity.getSystemService(\"vibrator\")",
};

// A fresh manager over a recording bridge, with a haptics switch the test flips.
class VibrationManagerTest : public ::testing::Test {
protected:
    // The reset comes first, because it would otherwise undo the bridge and provider installed
    // here. The provider captures this fixture, so TearDown resets the manager again before the
    // fixture goes away.
    void SetUp() override {
        VibrationManager::ResetForTests();
        UseBridge({});
        VibrationManager::SetHapticsProvider([this] { return haptics; });
    }
    void TearDown() override { VibrationManager::ResetForTests(); }

    // The raw pointer is taken before the move, since owned is null afterwards. Replacing the
    // bridge also repoints the member, so the tests always read the recorder now in use.
    void UseBridge(RecordingBridge::Script script) {
        auto owned = std::make_unique<RecordingBridge>(script);
        bridge = owned.get();
        VibrationManager::SetBridge(std::move(owned));
    }

    std::vector<std::string> Expected(std::vector<std::string> afterSetUp) const {
        std::vector<std::string> lines = setUpLines;
        lines.insert(lines.end(), afterSetUp.begin(), afterSetUp.end());
        return lines;
    }

    // The provider reads this member at each call, so flipping it takes effect on the next Vibrate
    // or Cancel without installing anything again.
    bool haptics = true;
    RecordingBridge* bridge = nullptr;  // owned by the manager
    LogCapture log;
};

TEST_F(VibrationManagerTest, HapticsOffReachesNoBridgeCallNotEvenTheSetUp) {
    haptics = false;
    VibrationManager::Vibrate(15);
    VibrationManager::Cancel();
    VibrationManager::Vibrate(15);
    EXPECT_THAT(bridge->Lines(), IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(VibrationManagerTest, FirstCallSetsUpThenCallsTheVibrator) {
    VibrationManager::Vibrate(15);
    VibrationManager::Cancel();
    EXPECT_EQ(bridge->Lines(), Expected({"vibrator.vibrate(15)", "vibrator.cancel()"}));
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// Either entry point can be the one that triggers the set-up; it does not depend on Vibrate having
// run.
TEST_F(VibrationManagerTest, CancelAsTheFirstCallAlsoSetsUp) {
    VibrationManager::Cancel();
    EXPECT_EQ(bridge->Lines(), Expected({"vibrator.cancel()"}));
}

TEST_F(VibrationManagerTest, SetUpHappensOnceAcrossHapticsTogglesAndManyCalls) {
    VibrationManager::Vibrate(15);
    haptics = false;
    for (int i = 0; i < 10; ++i) {
        VibrationManager::Vibrate(15);
        VibrationManager::Cancel();
    }
    // Taken after the ten rounds with haptics off. It must equal the three set-up calls plus the
    // first vibrate, 3 + 1 = 4, so those twenty calls added nothing.
    const size_t callsWhileOn = bridge->Calls().size();
    haptics = true;
    for (int i = 0; i < 50; ++i) VibrationManager::Vibrate(15);
    VibrationManager::Cancel();

    EXPECT_EQ(callsWhileOn, setUpLines.size() + 1);
    EXPECT_EQ(bridge->Count("FindPlayerClass"), 1);
    EXPECT_EQ(bridge->Count("currentActivity"), 1);
    EXPECT_EQ(bridge->Count("getSystemService"), 1);
    // One vibrate before the switch-off and 50 after it make 51. The ten made while off are not
    // counted, nor are the ten cancels.
    EXPECT_EQ(bridge->Count("vibrate"), 51);
    EXPECT_EQ(bridge->Count("cancel"), 1);
}

TEST_F(VibrationManagerTest, TheHapticsSettingIsReadOnEveryCall) {
    int reads = 0;
    VibrationManager::SetHapticsProvider([&] {
        ++reads;
        // Reads 1 and 3 are odd and let the call through, while reads 2 and 4 block it. Four calls
        // therefore give four reads and two vibrations; a cached answer would give one read and
        // four vibrations.
        return reads % 2 == 1;  // on, off, on, ...
    });
    for (int i = 0; i < 4; ++i) VibrationManager::Vibrate(15);
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(bridge->Count("vibrate"), 2);
}

TEST_F(VibrationManagerTest, TheDurationArrivesAsTheFull64BitValue) {
    // Covers zero, negatives and both ends of the 64-bit range. The fourth value, 2147483648, is
    // one past the 32-bit maximum and is widened before the addition so that it does not overflow.
    const std::int64_t durations[] = {
        15,
        0,
        -1,
        std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1,
        (std::int64_t{1} << 40) + 15,  // would read as 15 if cut to 32 bits
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
    };
    for (std::int64_t duration : durations) {
        VibrationManager::Vibrate(duration);
        // Stops the test here if nothing was recorded, since back() on an empty list is undefined.
        ASSERT_FALSE(bridge->Calls().empty());
        const RecordingBridge::Call& last = bridge->Calls().back();
        EXPECT_EQ(last.name, "vibrate");
        EXPECT_EQ(last.target, RecordingBridge::vibratorObject);
        ASSERT_TRUE(last.longArgument.has_value());
        EXPECT_EQ(*last.longArgument, duration);
    }
}

// A device without one of the pieces: the set-up stops at the missing one, says so once,
// and no call is made afterwards however often the game asks.
TEST_F(VibrationManagerTest, AMissingPieceSkipsEveryCallAndLogsOneLine) {
    struct Case {
        const char* name;
        RecordingBridge::Script script;
        std::vector<std::string> setUpCalls;
        const char* logLine;
    };
    // Each case removes an earlier piece, so the expected calls get shorter: three, two, then one.
    // The failing lookup itself is still recorded, which is why a missing vibrator service leaves
    // all three lines.
    const Case cases[] = {
        {"no vibrator service", {.vibratorService = false}, setUpLines,
         "VibrationManager: no vibrator service; vibration is off"},
        {"no current activity", {.currentActivity = false},
         {"FindPlayerClass", "playerClass.currentActivity"},
         "VibrationManager: no current activity; vibration is off"},
        {"no player class", {.playerClass = false}, {"FindPlayerClass"},
         "VibrationManager: player class not found; vibration is off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bridge makes the manager try the set-up again and log again. Without it the later
        // cases would only see the first case's failure.
        UseBridge(c.script);
        // The capture lives for the whole test, so the previous case's line has to go before an
        // exact match.
        log.Clear();
        for (int i = 0; i < 5; ++i) {
            VibrationManager::Vibrate(15);
            VibrationManager::Cancel();
        }
        // Ten calls leave a single pass through the set-up: a failed set-up is remembered and not
        // retried.
        EXPECT_EQ(bridge->Lines(), c.setUpCalls);
        EXPECT_THAT(log.Lines(), ElementsAre(c.logLine));
    }
}

TEST_F(VibrationManagerTest, AFailingVibratorIsStillCalledButLoggedOnce) {
    UseBridge({.callsSucceed = false});
    for (int i = 0; i < 3; ++i) VibrationManager::Vibrate(15);
    VibrationManager::Cancel();
    EXPECT_EQ(bridge->Count("vibrate"), 3);
    EXPECT_EQ(bridge->Count("cancel"), 1);
    // Four calls failed, three vibrates and a cancel, yet there is one line. The first failure is
    // the one reported, and the later cancel adds nothing.
    EXPECT_THAT(log.Lines(), ElementsAre("VibrationManager: the vibrator's vibrate failed"));
}

TEST_F(VibrationManagerTest, ANewBridgeIsSetUpAgain) {
    VibrationManager::Vibrate(15);
    // bridge now refers to the second recorder, whose list starts empty. Finding the set-up lines
    // there shows that the set-up belongs to the bridge and is repeated for each new one.
    UseBridge({});
    VibrationManager::Vibrate(20);
    EXPECT_EQ(bridge->Lines(), Expected({"vibrator.vibrate(20)"}));
}

TEST_F(VibrationManagerTest, WithoutAProviderHapticsCountAsOn) {
    VibrationManager::SetHapticsProvider(nullptr);
    VibrationManager::Vibrate(15);
    EXPECT_EQ(bridge->Count("vibrate"), 1);
}

TEST_F(VibrationManagerTest, WithoutABridgeCallsAreSkippedWithOneLine) {
    VibrationManager::SetBridge(nullptr);
    // The manager no longer holds the recorder, so the fixture's pointer to it is cleared too.
    bridge = nullptr;
    VibrationManager::Vibrate(15);
    VibrationManager::Cancel();
    EXPECT_THAT(log.Lines(), ElementsAre("VibrationManager: no platform bridge; vibration is off"));
}

TEST_F(VibrationManagerTest, ResetForTestsForgetsTheSetUp) {
    VibrationManager::Vibrate(15);
    VibrationManager::ResetForTests();
    UseBridge({});
    VibrationManager::Vibrate(15);
    // Counted on the second recorder alone, so one lookup means the reset made the manager start
    // over.
    EXPECT_EQ(bridge->Count("FindPlayerClass"), 1);
    EXPECT_EQ(bridge->Count("vibrate"), 1);
}

TEST(VibrationManagerPlatform, IsAndroidIsFalseInThisDesktopBuild) {
    EXPECT_FALSE(VibrationManager::IsAndroid());
}

}  // namespace
}  // namespace scoop
