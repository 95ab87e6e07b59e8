/*
 * Posts each advert request as a completion with the outcome false and delivers those in Tick.
 */
#include "sdk/NullSdk.h"

#include <utility>

namespace scoop {

void NullSdk::LevelStart(int) {}

void NullSdk::LevelEnd(bool, int) {}

SdkTicket NullSdk::ShowInterstitial(InterstitialAction onClosed, double, bool) {
    // Wrapping an empty onClosed would make a callable action that throws std::bad_function_call
    // when run.
    if (!onClosed) return completions.Post({}, false);
    return completions.Post([action = std::move(onClosed)](bool) { action(); }, false);
}

SdkTicket NullSdk::ShowRewardedVideo(RewardedAction onComplete) {
    return completions.Post(std::move(onComplete), false);
}

bool NullSdk::IsRewardedVideoReady() { return false; }

void NullSdk::OpenSettingsScreen() {}

void NullSdk::Cancel(SdkTicket ticket) { completions.Cancel(ticket); }

void NullSdk::Tick(double) { completions.DeliverDue(); }

}  // namespace scoop
