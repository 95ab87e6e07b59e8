/*
 * Checks the SDK double that other tests script and inspect. It logs calls with their arguments
 * and queues the callbacks of interstitial and video requests until DeliverPending runs, or until
 * a tick if that is switched on. The answer a video gets depends on the scripted readiness and
 * outcome.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sdk/RecordingSdk.h"

namespace scoop {
namespace {

using Kind = RecordingSdk::CallKind;

TEST(RecordingSdk, RecordsEveryCallInOrderWithItsArguments) {
    RecordingSdk sdk;
    sdk.LevelStart(5);
    // An empty action is allowed; it is recorded with hasAction false.
    sdk.ShowInterstitial({}, -1, false);
    sdk.IsRewardedVideoReady();
    SdkTicket video = sdk.ShowRewardedVideo([](bool) {});
    sdk.Cancel(video);
    sdk.OpenSettingsScreen();
    sdk.LevelEnd(true, 12);
    // Ticks are left out of the record, so the list below ends with LevelEnd.
    sdk.Tick(1.0);

    EXPECT_EQ(sdk.Kinds(), (std::vector<Kind>{Kind::LevelStart, Kind::ShowInterstitial,
                                              Kind::IsRewardedVideoReady, Kind::ShowRewardedVideo,
                                              Kind::Cancel, Kind::OpenSettingsScreen, Kind::LevelEnd}));
    const auto& calls = sdk.Calls();
    EXPECT_EQ(calls[0].level, 5);
    EXPECT_EQ(calls[1].delaySeconds, -1.0);
    EXPECT_FALSE(calls[1].forced);
    EXPECT_FALSE(calls[1].hasAction);
    EXPECT_TRUE(calls[3].hasAction);
    // The cancel is recorded with the ticket that the video request returned, which ties the two
    // calls together.
    EXPECT_EQ(calls[4].ticket, video);
    EXPECT_TRUE(calls[6].completed);
    EXPECT_EQ(calls[6].score, 12);
    EXPECT_EQ(sdk.Count(Kind::ShowRewardedVideo), 1);
}

TEST(RecordingSdk, ScriptedVideoAnswersArriveOnlyWhenDelivered) {
    struct Case {
        bool ready;
        bool outcome;
        bool expected;
    };
    // In the third case the outcome is scripted as success, but a video that is not ready still
    // answers false.
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "ready " << c.ready << ", outcome " << c.outcome);
        RecordingSdk sdk;
        sdk.SetRewardedVideoReady(c.ready);
        EXPECT_EQ(sdk.IsRewardedVideoReady(), c.ready);
        std::vector<bool> results;
        sdk.ShowRewardedVideo([&results](bool success) { results.push_back(success); });
        // A tick alone delivers nothing unless SetDeliverOnTick was called.
        sdk.Tick(1.0);
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(sdk.PendingCount(), 1u);
        // Set after the request was made and still effective, so the outcome is read at delivery.
        sdk.SetVideoOutcome(c.outcome);
        EXPECT_EQ(sdk.DeliverPending(), 1);
        EXPECT_EQ(results, std::vector<bool>{c.expected});
        // Each request is answered once; a second delivery finds the queue empty.
        EXPECT_EQ(sdk.DeliverPending(), 0);
    }
}

TEST(RecordingSdk, DeliveryKeepsRequestOrderSkipsCancelledAndDefersChainedRequests) {
    RecordingSdk sdk;
    sdk.SetRewardedVideoReady(true);
    std::vector<int> order;
    sdk.ShowInterstitial([&order] { order.push_back(1); }, -1, false);
    SdkTicket cancelled = sdk.ShowRewardedVideo([&order](bool) { order.push_back(2); });
    sdk.ShowRewardedVideo([&](bool) {
        order.push_back(3);
        sdk.ShowRewardedVideo([&order](bool) { order.push_back(4); });
    });
    sdk.Cancel(cancelled);

    // Three requests were queued and one cancelled, which leaves two. The request made inside the
    // third callback waits for the next delivery, so a callback that keeps asking cannot make one
    // delivery run forever.
    EXPECT_EQ(sdk.DeliverPending(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(sdk.DeliverPending(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

TEST(RecordingSdk, CanDeliverAtEachTick) {
    RecordingSdk sdk;
    sdk.SetRewardedVideoReady(true);
    sdk.SetDeliverOnTick(true);
    bool result = false;
    // No outcome is scripted here, so the true below also shows that success is the default for a
    // ready video.
    sdk.ShowRewardedVideo([&result](bool success) { result = success; });
    EXPECT_FALSE(result);
    sdk.Tick(0.0);
    EXPECT_TRUE(result);
}

}  // namespace
}  // namespace scoop
