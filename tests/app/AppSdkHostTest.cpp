/*
 * Drives the SDK's own screens (interstitial card, rewarded video, settings) without a window: a
 * test shows a screen with a callback, moves time on with Tick, sends pointer events and checks
 * what the callback received. Tick takes the current time in seconds, not a step. The last test
 * puts the offline SDK between host and game to check when the result is passed on.
 */
#include "app/AppSdkHost.h"

#include <gtest/gtest.h>

#include "../sdk/TempDataDir.h"
#include "engine/core/Paths.h"
#include "sdk/OfflineSdk.h"

namespace scoop::test {
namespace {

using Control = AppSdkHost::Control;

// Presses and releases the pointer on a control's centre.
void Tap(AppSdkHost& host, Control c) {
    const auto box = host.ControlBox(c);
    // A control that is not on the screen has no box. The assertion leaves only Tap, so the
    // calling test runs on after a failure.
    ASSERT_TRUE(box.has_value());
    host.HandlePointer({PointerInput::Kind::Down, 0, box->Centre()});
    host.HandlePointer({PointerInput::Kind::Up, 0, box->Centre()});
}

TEST(AppSdkHostTest, InterstitialCloseAppearsAfterTwoSecondsAndClosesOnce) {
    AppSdkHost host;
    host.Tick(10.0);
    int closed = 0;
    host.ShowInterstitialCard([&] { ++closed; });
    host.Tick(10.5);
    host.Tick(11.9);
    EXPECT_FALSE(host.ControlBox(Control::Close)) << "no close button before 2 s";
    // Tapping anywhere meanwhile is taken by the card and closes nothing.
    EXPECT_TRUE(host.HandlePointer({PointerInput::Kind::Down, 0, {540.0f, 960.0f}}));
    EXPECT_TRUE(host.HandlePointer({PointerInput::Kind::Up, 0, {540.0f, 960.0f}}));
    // At 11.9 the card has been up for less than 2 s; at 12.5 it has been up for at least 2 s,
    // whether counted from 10.0 or from the first tick after it was shown.
    host.Tick(12.5);
    Tap(host, Control::Close);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(host.Showing());
    EXPECT_FALSE(host.HandlePointer({PointerInput::Kind::Down, 0, {540.0f, 960.0f}})) << "the game gets pointers again";
}

TEST(AppSdkHostTest, RewardedVideoReportsItsEndOrItsSkip) {
    struct Case {
        bool skip;
        bool expected;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.skip);
        AppSdkHost host;
        host.videoSeconds = 5.0;
        // Empty means no answer yet, which has to stay distinct from false, the answer for a
        // skipped video.
        std::optional<bool> result;
        host.ShowRewardedVideo([&](bool watched) { result = watched; });
        // The video's time runs from this first tick, not from zero: 5 s later is 6.0, so at 5.9
        // it is still playing.
        host.Tick(1.0);
        host.Tick(5.9);
        EXPECT_FALSE(result);
        if (c.skip) {
            Tap(host, Control::Skip);
        } else {
            host.Tick(6.0);
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_FALSE(host.Showing());
    }
}

TEST(AppSdkHostTest, ReleaseOffTheControlItWasPressedOnDoesNothing) {
    AppSdkHost host;
    std::optional<bool> result;
    host.ShowRewardedVideo([&](bool watched) { result = watched; });
    // Time does not move after this tick, so the video cannot end by itself and a result could
    // come only from the pointer.
    host.Tick(0.0);
    const auto skip = host.ControlBox(Control::Skip);
    ASSERT_TRUE(skip);
    host.HandlePointer({PointerInput::Kind::Down, 0, skip->Centre()});
    // 50 units beyond the box's corner on both axes. The second pair below tries the reverse,
    // pressed outside and released on the control.
    host.HandlePointer({PointerInput::Kind::Up, 0, skip->max + Vec2(50.0f)});
    EXPECT_FALSE(result);
    host.HandlePointer({PointerInput::Kind::Down, 0, skip->max + Vec2(50.0f)});
    host.HandlePointer({PointerInput::Kind::Up, 0, skip->Centre()});
    EXPECT_FALSE(result);
}

TEST(AppSdkHostTest, SettingsReportTheTogglesThePlayerLeftThemWith) {
    AppSdkHost host;
    std::optional<ConsentChoices> chosen;
    host.ShowSettings(ConsentChoices{false, true}, [&](const ConsentChoices& c) { chosen = c; });
    host.Tick(0.0);
    Tap(host, Control::PersonalisedAds);
    // Three taps flip the choice as one would. With one tap on the other toggle both end up
    // reversed, so {false, true} becomes {true, false}.
    Tap(host, Control::Analytics);
    Tap(host, Control::Analytics);
    Tap(host, Control::Analytics);
    EXPECT_FALSE(chosen) << "toggling keeps the screen up";
    Tap(host, Control::SettingsDone);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (ConsentChoices{true, false}));
}

TEST(AppSdkHostTest, TheOfflineSdkHandsTheSkipToTheGameAtItsNextTick) {
    TempDataDir dir;
    auto owned = std::make_unique<AppSdkHost>();
    // Taken before the move: the SDK then owns the host, but the object stays where it is, so the
    // reference holds for as long as sdk lives.
    AppSdkHost& host = *owned;
    OfflineSdk sdk(std::move(owned), OfflineSdk::Config{30.0, 60.0, 0.0, [] { return int64_t{0}; }});
    sdk.Tick(0.0);
    ASSERT_TRUE(sdk.IsRewardedVideoReady());
    std::optional<bool> rewarded;
    sdk.ShowRewardedVideo([&](bool ok) { rewarded = ok; });
    sdk.Tick(0.1);
    ASSERT_EQ(host.Showing(), SdkScreen::RewardedVideo);
    // The tap reaches the host directly. The SDK keeps the answer until its own Tick, so the
    // game's callback does not run inside pointer handling.
    Tap(host, Control::Skip);
    EXPECT_FALSE(rewarded);
    sdk.Tick(0.2);
    // An empty optional does not equal false, so this also proves that the callback ran.
    EXPECT_EQ(rewarded, false);
}

}  // namespace
}  // namespace scoop::test
