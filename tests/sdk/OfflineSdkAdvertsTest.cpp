/*
 * Checks when the offline SDK lets interstitials and rewarded videos onto the screen and when it
 * runs the callers' actions. Time moves only through Tick, so the tests make a request, tick to a
 * chosen moment and then look at the result. A request may show a screen at once, but its action
 * waits for a later tick. Most of the tests use a headless host whose screens close as the ticks
 * pass; two use a host that closes them from the test's hand or inside the show call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/HeadlessSdkHost.h"
#include "sdk/OfflineSdk.h"
#include "TempDataDir.h"

namespace scoop {
namespace {

// The session starts well after the app's clock did, so that pacing measured on the wrong
// clock shows up.
constexpr double sessionStart = 500.0;

class OfflineSdkAdverts : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }

    // The SDK owns the host, so the raw pointer is good only until the next Restart replaces the
    // SDK. The first tick, at 0 s, marks the start of the session.
    void Restart() {
        auto headless = std::make_unique<HeadlessSdkHost>();
        host = headless.get();
        sdk = std::make_unique<OfflineSdk>(std::move(headless));
        At(0.0);
    }

    // Times are seconds into the session; the SDK itself sees 500 more, so At(31.0) ticks it at
    // 531.
    void At(double sessionSeconds) { sdk->Tick(sessionStart + sessionSeconds); }

    // Asks for an interstitial the way the game does and says whether one came up.
    bool AskInterstitial(bool forced = false) {
        // The count is compared, not the screen showing, because a card left from an earlier
        // request would look like a new one. The -1 asks for no delay.
        int before = host->ShownCount(SdkScreen::Interstitial);
        sdk->ShowInterstitial({}, -1, forced);
        return host->ShownCount(SdkScreen::Interstitial) > before;
    }

    TempDataDir data;
    HeadlessSdkHost* host = nullptr;
    std::unique_ptr<OfflineSdk> sdk;
};

// The cool-down limit is inclusive: at 90.9 s only 59.9 s have passed since the card at 31 s, at
// 91.0 s exactly 60. Refused requests do not restart it, or the one at 40 s would hold the next
// card back until 100 s.
TEST_F(OfflineSdkAdverts, InterstitialsArePacedOverTheSession) {
    struct Step {
        double at;
        bool shown;
    };
    const Step steps[] = {
        {0.0, false},    // session start
        {29.9, false},   // still inside the first 30 s
        {31.0, true},
        {40.0, false},   // cool-down: 60 s from the one at 31 s
        {90.9, false},
        {91.0, true},
        {200.0, true},
        {201.0, false},  // the card is still up, and the cool-down has just begun
    };
    for (const Step& step : steps) {
        At(step.at);
        EXPECT_EQ(AskInterstitial(), step.shown) << "at " << step.at << " s";
    }
}

TEST_F(OfflineSdkAdverts, ForcedInterstitialSkipsPacingButNotAScreenThatIsUp) {
    At(5.0);
    EXPECT_TRUE(AskInterstitial(true));
    EXPECT_FALSE(AskInterstitial(true)) << "the first card is still showing";
    // The first 30 s of the session are over and the forced card is 35 s old, so the 60 s
    // cool-down is what refuses here.
    At(40.0);
    EXPECT_FALSE(AskInterstitial()) << "a forced one starts the cool-down too";

    // Pacing would allow another card 95 s after the forced one, so both refusals below come from
    // the video on screen.
    At(100.0);
    ASSERT_TRUE(sdk->IsRewardedVideoReady());
    sdk->ShowRewardedVideo([](bool) {});
    EXPECT_FALSE(AskInterstitial());
    EXPECT_FALSE(AskInterstitial(true));
}

TEST_F(OfflineSdkAdverts, InterstitialActionRunsAfterTheCardOrAtTheNextTick) {
    int calls = 0;
    auto count = [&calls] { ++calls; };

    At(10.0);
    sdk->ShowInterstitial(count, -1, false);  // too early: nothing shown
    EXPECT_EQ(calls, 0);
    At(10.1);
    EXPECT_EQ(calls, 1);

    At(31.0);
    host->SetInterstitialSeconds(4.0);
    sdk->ShowInterstitial(count, -1, false);
    ASSERT_EQ(host->Showing(), SdkScreen::Interstitial);
    At(34.9);
    EXPECT_EQ(calls, 1);
    // Shown at 31 s for 4 s, the card closes in this tick, and its action runs in the same tick.
    At(35.0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(host->Showing(), std::nullopt);
    At(40.0);
    EXPECT_EQ(calls, 2) << "runs once";
}

TEST_F(OfflineSdkAdverts, DelayedInterstitialFacesPacingWhenDueAndCanBeWithdrawn) {
    At(20.0);
    int calls = 0;
    // Due at 20 + 15 = 35 s. Pacing is judged then, not now: at 20 s the session's first 30 s
    // would refuse it.
    sdk->ShowInterstitial([&calls] { ++calls; }, 15.0, false);
    EXPECT_EQ(host->ShownCount(SdkScreen::Interstitial), 0);
    At(34.9);
    EXPECT_EQ(host->ShownCount(SdkScreen::Interstitial), 0);
    EXPECT_EQ(calls, 0);
    At(35.0);
    EXPECT_EQ(host->ShownCount(SdkScreen::Interstitial), 1);

    At(100.0);
    // Would be due at 105 s, 70 s after the last card, so only the cancel keeps it off the screen.
    // Its action is dropped as well.
    SdkTicket withdrawn = sdk->ShowInterstitial([&calls] { ++calls; }, 5.0, false);
    sdk->Cancel(withdrawn);
    At(120.0);
    EXPECT_EQ(host->ShownCount(SdkScreen::Interstitial), 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(OfflineSdkAdverts, RewardedVideoLoadsAtStartAndAfterEachShownVideo) {
    struct Step {
        double at;
        bool ready;
    };
    EXPECT_FALSE(sdk->IsRewardedVideoReady());
    At(1.9);
    EXPECT_FALSE(sdk->IsRewardedVideoReady());
    At(2.0);
    EXPECT_TRUE(sdk->IsRewardedVideoReady());

    sdk->ShowRewardedVideo([](bool) {});  // 15 s: closes at 17 s, loaded again at 19 s
    const Step steps[] = {{2.0, false}, {16.9, false}, {17.0, false}, {18.9, false}, {19.0, true}};
    for (const Step& step : steps) {
        At(step.at);
        EXPECT_EQ(sdk->IsRewardedVideoReady(), step.ready) << "at " << step.at << " s";
    }

    // The video loaded at 19 s is not lost to the card; it is held back while the card is up.
    At(40.0);
    ASSERT_TRUE(AskInterstitial());
    EXPECT_FALSE(sdk->IsRewardedVideoReady()) << "not while another screen is up";
    At(43.0);
    EXPECT_TRUE(sdk->IsRewardedVideoReady());
}

TEST_F(OfflineSdkAdverts, RewardedOutcomeArrivesAtTheTickAfterTheVideoCloses) {
    struct Case {
        bool watchedToEnd;
        bool expected;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        Restart();
        host->SetVideoWatchedToEnd(c.watchedToEnd);
        At(2.0);
        std::vector<bool> results;
        sdk->ShowRewardedVideo([&results](bool success) { results.push_back(success); });
        EXPECT_TRUE(results.empty()) << "never inside the request";
        At(16.9);
        EXPECT_TRUE(results.empty());
        At(17.0);
        EXPECT_EQ(results, std::vector<bool>{c.expected}) << "watched " << c.watchedToEnd;
        At(30.0);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(OfflineSdkAdverts, VideoRequestedWhenNotReadyFailsAtTheNextTick) {
    At(1.0);
    std::vector<bool> results;
    sdk->ShowRewardedVideo([&results](bool success) { results.push_back(success); });
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(host->ShownCount(SdkScreen::RewardedVideo), 0);
    At(1.016);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(OfflineSdkAdverts, CancelledActionsNeverRunAndTheVideoStillPlaysOut) {
    At(2.0);
    bool ran = false;
    SdkTicket ticket = sdk->ShowRewardedVideo([&ran](bool) { ran = true; });
    sdk->Cancel(ticket);
    sdk->Cancel(ticket);  // twice is harmless
    At(17.0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(host->Showing(), std::nullopt);
    At(19.0);
    EXPECT_TRUE(sdk->IsRewardedVideoReady());
}

TEST_F(OfflineSdkAdverts, ActionsMayCancelAndRequestWhileTheyRun) {
    At(1.0);  // nothing loaded yet: both requests fail at the next tick
    std::vector<int> order;
    SdkTicket second;
    // Captures second by reference because it is assigned after this request. The action runs at
    // the next tick, when second holds its ticket.
    sdk->ShowRewardedVideo([&](bool) {
        order.push_back(1);
        sdk->Cancel(second);
        sdk->ShowRewardedVideo([&](bool) { order.push_back(3); });
    });
    second = sdk->ShowRewardedVideo([&](bool) { order.push_back(2); });
    sdk->ShowRewardedVideo([&](bool) { order.push_back(4); });

    // Action 1 withdraws 2, which is due in the same tick, and queues 3; 4 still runs before 3.
    At(1.1);
    EXPECT_EQ(order, (std::vector<int>{1, 4})) << "the chained request waits for the next tick";
    At(1.2);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 3}));
}

// A host under the test's hand: it keeps each screen's close for the test to call, or closes
// at once inside the show call.
class ManualHost : public SdkHost {
public:
    void ShowInterstitialCard(std::function<void()> onClosed) override {
        // Saved before the immediate close, so a test can call it again afterwards.
        closeCard = onClosed;
        if (closeAtOnce) onClosed();
    }
    void ShowRewardedVideo(std::function<void(bool)> onClosed) override {
        closeVideo = onClosed;
        if (closeAtOnce) onClosed(true);
    }
    void ShowSettings(const ConsentChoices&, std::function<void(const ConsentChoices&)> onClosed) override {
        closeSettings = onClosed;
    }

    bool closeAtOnce = false;
    // Empty until the matching show call; calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> closeCard;
    std::function<void(bool)> closeVideo;
    std::function<void(const ConsentChoices&)> closeSettings;
};

TEST(OfflineSdkHost, HostClosingInsideTheShowCallStillDefersTheAction) {
    TempDataDir data;
    auto owned = std::make_unique<ManualHost>();
    owned->closeAtOnce = true;
    OfflineSdk sdk(std::move(owned));
    sdk.Tick(0.0);
    sdk.Tick(2.0);
    std::vector<bool> results;
    sdk.ShowRewardedVideo([&results](bool success) { results.push_back(success); });
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(sdk.Showing(), std::nullopt);
    sdk.Tick(2.1);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST(OfflineSdkHost, LateOrRepeatedClosesAreIgnored) {
    TempDataDir data;
    auto owned = std::make_unique<ManualHost>();
    ManualHost* host = owned.get();
    OfflineSdk sdk(std::move(owned));
    sdk.Tick(0.0);
    sdk.Tick(2.0);
    std::vector<bool> results;
    sdk.ShowRewardedVideo([&results](bool success) { results.push_back(success); });
    auto staleVideoClose = host->closeVideo;
    // The first close decides the outcome: false is reported, and the true after it changes
    // nothing.
    host->closeVideo(false);
    host->closeVideo(true);
    sdk.Tick(3.0);
    EXPECT_EQ(results, std::vector<bool>{false});

    sdk.OpenSettingsScreen();
    ASSERT_EQ(sdk.Showing(), SdkScreen::Settings);
    staleVideoClose(true);
    EXPECT_EQ(sdk.Showing(), SdkScreen::Settings) << "an old video's close must not end the settings screen";
    sdk.Tick(10.0);
    EXPECT_EQ(results.size(), 1u);
}

TEST(OfflineSdkHost, DestroyingTheSdkDropsPendingActions) {
    TempDataDir data;
    // Declared outside the block so that it outlives the SDK, whose actions hold a reference to
    // it.
    bool ran = false;
    {
        auto headless = std::make_unique<HeadlessSdkHost>();
        OfflineSdk sdk(std::move(headless));
        sdk.Tick(0.0);
        sdk.Tick(2.0);
        // No tick follows either request, so when the block ends one action still waits for its
        // video to close and the other for the next tick.
        sdk.ShowRewardedVideo([&ran](bool) { ran = true; });
        sdk.ShowRewardedVideo([&ran](bool) { ran = true; });  // not ready: already due
    }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace scoop
