#pragma once

#include "sdk/PublisherSdk.h"
#include "sdk/SdkCompletions.h"

namespace scoop {

// No SDK on this device (or none installed yet): reports are dropped, no advert is ever
// shown or ready, and every request's action still runs at the next Tick, a video's with
// failure, so the game behaves exactly as it would with an SDK that has nothing to show.
class NullSdk : public PublisherSdk {
public:
    void LevelStart(int level) override;
    void LevelEnd(bool completed, int score) override;
    SdkTicket ShowInterstitial(InterstitialAction onClosed, double delaySeconds, bool forced) override;
    SdkTicket ShowRewardedVideo(RewardedAction onComplete) override;
    bool IsRewardedVideoReady() override;
    void OpenSettingsScreen() override;
    void Cancel(SdkTicket ticket) override;
    void Tick(double nowSeconds) override;

private:
    SdkCompletions completions;
};

}  // namespace scoop
