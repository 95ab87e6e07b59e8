/*
 * Drives OfflineSdk through whole sessions with a clock moved by hand and checks when adverts come
 * up and when the game's actions run. The fixture joins the SDK to a headless host, which closes
 * its screens as the ticks pass, and to a play moment that the SDK reads through a callback. A
 * test changes the moment, calls At to tick, and then looks at the host's counts or at what the
 * actions recorded. The later tests use a host whose closes are called by hand, to cover closes
 * that come early, late or twice.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/HeadlessSdkHost.h"
#include "sdk/OfflineSdk.h"
#include "TempDataDir.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

// The session starts well after the app's clock did, so that pacing measured on the wrong
// clock shows up.
constexpr double sessionStart = 500.0;

class OfflineSdkAdverts : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }

    // A new SDK on the same data folder, as at the app's next start.
    void Restart() {
        // The raw pointer is taken before ownership moves into the SDK and is good only until the
        // next restart. The assignment destroys the old SDK after the new one is built, so
        // anything an old SDK saved only in its destructor would come too late for the new one's
        // constructor.
        auto headless = std::make_unique<HeadlessSdkHost>();
        host = headless.get();
        sdk = std::make_unique<OfflineSdk>(std::move(headless));
        sdk->SetMomentSource([this] { return moment; });
        moment = PlayMoment{};
        At(0.0);
    }

    // The SDK's clock and the game's play time move together unless a test says otherwise.
    void At(double sessionSeconds) {
        // Play time is set before the tick, so that a tick asking for the moment sees the new time
        // and not the one before.
        moment.gameSeconds = sessionSeconds + playOffset;
        sdk->Tick(sessionStart + sessionSeconds);
    }

    // Asks for an interstitial the way the game does and says whether one came up.
    bool AskInterstitial(bool forced = false) {
        // Only a card that comes up inside the call counts. A request that is left waiting also
        // gives false, and tests of waiting look at Shown after later ticks instead.
        int before = host->ShownCount(SdkScreen::Interstitial);
        sdk->ShowInterstitial({}, -1, forced);
        return host->ShownCount(SdkScreen::Interstitial) > before;
    }
    // The game's request at a level's end: the report first, then the request.
    bool AskAtLevelEnd() {
        // The answer is taken before the next level is started, so the request is judged at the
        // end just reported.
        sdk->LevelEnd(true, 0);
        const bool shown = AskInterstitial();
        sdk->LevelStart(1);
        return shown;
    }
    int Shown() const { return host->ShownCount(SdkScreen::Interstitial); }
    // Past the first game's advert-free minutes.
    void PastTheFirstGame() {
        // One tick of 181 s is counted in full as play. The ASSERT below leaves only this helper
        // when it fails; the calling test still goes on.
        At(181.0);
        ASSERT_GE(sdk->FirstGameSeconds(), 180.0);
    }

    // Members are destroyed in reverse order, so the data folder outlives the SDK that uses it.
    TempDataDir data;
    HeadlessSdkHost* host = nullptr;
    std::unique_ptr<OfflineSdk> sdk;
    PlayMoment moment;
    double playOffset = 0.0;
};

TEST_F(OfflineSdkAdverts, OnlyNaturalBreaksShowOneAndTheyAreSpacedByTwoMinutesOfPlay) {
    PastTheFirstGame();
    EXPECT_FALSE(AskInterstitial()) << "a scoop or a money pick-up is no break";
    EXPECT_TRUE(AskAtLevelEnd());
    At(200.0);
    EXPECT_FALSE(AskAtLevelEnd()) << "the card is still up";
    // The card came up at 181 s, so this is 119 s later and one second short; at 301 s the full
    // 120 s have passed.
    At(300.0);
    EXPECT_FALSE(AskAtLevelEnd()) << "within two minutes of the last";
    At(301.0);
    EXPECT_TRUE(AskAtLevelEnd());
    // Paced on play time, not on the SDK's clock: an app paused for a while counts none of it.
    playOffset = -100.0;
    // Play time is now 500 - 100 = 400 s, which is 99 s after the card at 301 s. The SDK's own
    // clock has moved 199 s, so pacing by that clock would show one here.
    At(500.0);
    EXPECT_FALSE(AskAtLevelEnd()) << "only 99 s of play since";
}

TEST_F(OfflineSdkAdverts, AnUpgradeAreaRequestWaitsForTheTruckToStopThereAndLapsesWhenItLeaves) {
    PastTheFirstGame();
    // Driven in: the request is made as the truck rolls in with the finger on the pad.
    moment.inUpgradeArea = true;
    moment.truckMoving = true;
    moment.fingerDown = true;
    EXPECT_FALSE(AskInterstitial());
    At(182.0);
    EXPECT_EQ(Shown(), 0);
    moment.truckMoving = false;  // stopped, the finger still down
    At(183.0);
    EXPECT_EQ(Shown(), 0);
    moment.fingerDown = false;
    // No new request is made here: the one from 181 s is still waiting, and this tick finds its
    // conditions met.
    At(183.1);
    EXPECT_EQ(Shown(), 1) << "stopped there, hands off: the break";

    // The next visit after two minutes: the truck drives through without stopping.
    At(400.0);
    moment.truckMoving = moment.fingerDown = true;
    EXPECT_FALSE(AskInterstitial());
    moment.inUpgradeArea = false;
    // The waiting request meets a tick with the truck outside the area, which ends it for good and
    // does not merely pause it.
    At(401.0);
    moment.truckMoving = moment.fingerDown = false;
    At(402.0);
    EXPECT_EQ(Shown(), 1) << "it left: that request lapsed";
    // The truck is back, at rest and hands off, and 403 - 183.1 is well over two minutes. Only the
    // request itself is missing.
    moment.inUpgradeArea = true;
    At(403.0);
    EXPECT_EQ(Shown(), 1) << "and does not come back with the truck";
}

TEST_F(OfflineSdkAdverts, TheFirstThreeMinutesOfAPlayersFirstGameHaveNoneAcrossRestarts) {
    At(100.0);
    EXPECT_FALSE(AskAtLevelEnd());
    EXPECT_NEAR(sdk->FirstGameSeconds(), 100.0, 1e-9);
    // A restart neither grants the three minutes again nor forgets what was played.
    Restart();
    EXPECT_NEAR(sdk->FirstGameSeconds(), 100.0, 1e-9);
    // Play adds up over the restart: 100 + 79 = 179 s is still inside the three minutes, and 100 +
    // 81 = 181 s is past them.
    At(79.0);
    EXPECT_FALSE(AskAtLevelEnd());
    At(81.0);
    EXPECT_TRUE(AskAtLevelEnd());
    Restart();
    // The spacing does not carry over a restart either, since the last card came up at 81 s of the
    // run before.
    At(1.0);
    EXPECT_TRUE(AskAtLevelEnd()) << "a later game has no advert-free start";
}

TEST_F(OfflineSdkAdverts, ADamagedPlayerRecordIsSetAsideAndTheFirstGameStartsAgain) {
    { std::ofstream(data.Path() / OfflineSdk::playerFileName) << "{\"firstGameSeconds\": \"soon\"}"; }
    // The block above has closed the stream, so the text is on disk before the new SDK looks for
    // it. It is valid JSON with a string where a number belongs.
    Restart();
    EXPECT_EQ(sdk->FirstGameSeconds(), 0.0);
    EXPECT_TRUE(fs::exists(data.Path() / (std::string(OfflineSdk::playerFileName) + ".damaged")));
    At(10.0);
    EXPECT_FALSE(AskAtLevelEnd());
}

TEST_F(OfflineSdkAdverts, ForcedInterstitialSkipsThePolicyButNotAScreenThatIsUp) {
    At(5.0);
    EXPECT_TRUE(AskInterstitial(true)) << "no break, the first game: forced all the same";
    EXPECT_FALSE(AskInterstitial(true)) << "the first card is still showing";
    PastTheFirstGame();
    EXPECT_TRUE(AskInterstitial(true));
    // 250 - 181 = 69 s, short of the 120 s that a request without force needs.
    At(250.0);
    EXPECT_FALSE(AskAtLevelEnd()) << "the forced one at 181 s counts for the spacing";

    At(400.0);
    ASSERT_TRUE(sdk->IsRewardedVideoReady());
    sdk->ShowRewardedVideo([](bool) {});
    EXPECT_FALSE(AskInterstitial(true)) << "the video is up";
}

TEST_F(OfflineSdkAdverts, InterstitialActionRunsAfterTheCardOrAtTheNextTick) {
    int calls = 0;
    auto count = [&calls] { ++calls; };

    At(10.0);
    // The action still runs though no card appears, so game code waiting on it is not stuck. It is
    // put off to the next tick and does not run inside the request.
    sdk->ShowInterstitial(count, -1, false);  // no break: nothing shown
    EXPECT_EQ(calls, 0);
    At(10.1);
    EXPECT_EQ(calls, 1);

    PastTheFirstGame();
    // The length must be set before the card is shown: up at 181 s for 4 s, it closes at 185 s,
    // and the action runs in that same tick.
    host->SetInterstitialSeconds(4.0);
    sdk->LevelEnd(true, 0);
    sdk->ShowInterstitial(count, -1, false);
    ASSERT_EQ(host->Showing(), SdkScreen::Interstitial);
    At(184.9);
    EXPECT_EQ(calls, 1);
    At(185.0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(host->Showing(), std::nullopt);
    At(190.0);
    EXPECT_EQ(calls, 2) << "runs once";
}

TEST_F(OfflineSdkAdverts, DelayedInterstitialFacesThePolicyWhenDueAndCanBeWithdrawn) {
    PastTheFirstGame();
    int calls = 0;
    sdk->LevelEnd(true, 0);
    sdk->ShowInterstitial([&calls] { ++calls; }, 15.0, false);
    EXPECT_EQ(Shown(), 0);
    // Due at 181 + 15 = 196 s. No level has started meanwhile, so the level's end still counts as
    // the break when the request is finally judged.
    At(195.9);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(calls, 0);
    At(196.0);
    EXPECT_EQ(Shown(), 1);

    At(400.0);
    SdkTicket withdrawn = sdk->ShowInterstitial([&calls] { ++calls; }, 5.0, false);
    sdk->Cancel(withdrawn);
    // The withdrawn request was due at 405 s. By then 209 s had passed since the last card, so the
    // spacing was not what held it back.
    At(420.0);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(OfflineSdkAdverts, RewardedVideoLoadsAtStartAndAfterEachShownVideo) {
    struct Step {
        double at;
        bool ready;
    };
    // The first load takes 2 s from the start of the session, which puts the edge between 1.9 s
    // and 2.0 s.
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

    PastTheFirstGame();
    // The video loaded at 19 s is still unused, so readiness depends on the screen as well as on
    // the load. By 184 s the card has closed and the same video is offered again.
    ASSERT_TRUE(AskAtLevelEnd());
    EXPECT_FALSE(sdk->IsRewardedVideoReady()) << "not while another screen is up";
    At(184.0);
    EXPECT_TRUE(sdk->IsRewardedVideoReady());
}

TEST_F(OfflineSdkAdverts, RewardedOutcomeArrivesAtTheTickAfterTheVideoCloses) {
    struct Case {
        bool watchedToEnd;
        bool expected;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        // Each case needs a fresh SDK, so that its video is loaded at 2 s and closes at 2 + 15 =
        // 17 s.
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
    // Nothing is loaded before 2 s. The failure is reported as false, but at the next tick, so the
    // caller sees the same order as with a real video.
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
    // Cancelling drops only the action. The video keeps its 15 s on screen and the next one loads
    // as usual, ready at 19 s.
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
    // Declared ahead of the first action, which captures it by reference, and filled only after
    // that request returns. This works because actions wait for a tick; run inside the request,
    // the first would cancel an empty ticket.
    SdkTicket second;
    sdk->ShowRewardedVideo([&](bool) {
        order.push_back(1);
        sdk->Cancel(second);
        sdk->ShowRewardedVideo([&](bool) { order.push_back(3); });
    });
    second = sdk->ShowRewardedVideo([&](bool) { order.push_back(2); });
    sdk->ShowRewardedVideo([&](bool) { order.push_back(4); });

    // The first action removes the second from the batch being run and adds a new request. The
    // fourth still runs, and the new one is left for the tick after.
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
        // The callback is stored before it may be called, so a test can call it again afterwards
        // even when the card closed at once.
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
    std::function<void()> closeCard;
    std::function<void(bool)> closeVideo;
    std::function<void(const ConsentChoices&)> closeSettings;
};

TEST(OfflineSdkHost, HostClosingInsideTheShowCallStillDefersTheAction) {
    TempDataDir data;
    auto owned = std::make_unique<ManualHost>();
    // Set before the move, since the pointer is empty once the SDK owns the host.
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
    // Copied before the close, so the first video's callback can be called again later, whatever
    // the host holds by then.
    auto staleVideoClose = host->closeVideo;
    host->closeVideo(false);
    // The first close settles the outcome as false, and this second one with true must not change
    // it or add a result.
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
    bool ran = false;
    {
        auto headless = std::make_unique<HeadlessSdkHost>();
        OfflineSdk sdk(std::move(headless));
        sdk.Tick(0.0);
        sdk.Tick(2.0);
        sdk.ShowRewardedVideo([&ran](bool) { ran = true; });
        // Two kinds of pending action are left behind: one waits for its video to close, the other
        // has failed and waits only for a tick. No tick follows, and the destructor must run
        // neither.
        sdk.ShowRewardedVideo([&ran](bool) { ran = true; });  // not ready: already due
    }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace scoop
