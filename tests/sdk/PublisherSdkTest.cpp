/*
 * Checks the process-wide SDK slot: with nothing installed it yields a NullSdk, and installing
 * another SDK hands ownership of the earlier one back to the caller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sdk/NullSdk.h"
#include "sdk/PublisherSdk.h"
#include "sdk/RecordingSdk.h"

namespace scoop {
namespace {

TEST(PublisherSdkInstance, WithoutAnInstalledSdkNothingIsShownAndRequestsStillComplete) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    EXPECT_NE(dynamic_cast<NullSdk*>(&sdk), nullptr);
    EXPECT_FALSE(sdk.IsRewardedVideoReady());
    std::vector<bool> results;
    int closed = 0;
    sdk.ShowRewardedVideo([&results](bool success) { results.push_back(success); });
    sdk.ShowInterstitial([&closed] { ++closed; }, -1, false);
    sdk.LevelStart(1);
    sdk.OpenSettingsScreen();
    // Callbacks must not run inside the request itself; the null SDK answers at the next tick,
    // with failure for the video.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(closed, 0);
    sdk.Tick(0.0);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(closed, 1);
}

TEST(PublisherSdkInstance, InstallingHandsBackThePreviousSdk) {
    auto recording = std::make_unique<RecordingSdk>();
    RecordingSdk* installed = recording.get();
    std::unique_ptr<PublisherSdk> previous = PublisherSdk::SetInstance(std::move(recording));
    PublisherSdk::Instance().LevelStart(7);
    EXPECT_EQ(installed->Count(RecordingSdk::CallKind::LevelStart), 1);

    // Installing null brings the NullSdk back. The returned owner keeps the recording SDK alive
    // for the comparison below.
    std::unique_ptr<PublisherSdk> back = PublisherSdk::SetInstance(nullptr);
    EXPECT_EQ(back.get(), installed);
    EXPECT_NE(dynamic_cast<NullSdk*>(&PublisherSdk::Instance()), nullptr);
    // Restores what was installed before, so that tests running later in this process find the
    // same SDK.
    PublisherSdk::SetInstance(std::move(previous));
}

}  // namespace
}  // namespace scoop
