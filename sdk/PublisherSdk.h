#pragma once

#include <functional>
#include <memory>

#include "sdk/SdkTicket.h"

namespace scoop {

// The game's view of the publisher's advertising-and-analytics SDK.
//
// Everything runs on the main thread. No operation ever calls a completion action before it
// returns: actions run only inside Tick, which the app calls once per frame. An action that is no
// longer wanted (its requester is gone) can be withdrawn with Cancel; actions should still hold
// weak references, since the SDK cannot know what they touch. Destroying an SDK drops its pending
// actions without calling them.
class PublisherSdk {
public:
    using InterstitialAction = std::function<void()>;
    using RewardedAction = std::function<void(bool success)>;

    virtual ~PublisherSdk() = default;

    virtual void LevelStart(int level) = 0;
    virtual void LevelEnd(bool completed, int score) = 0;

    // The SDK decides whether an advert is actually shown. onClosed (may be empty) runs once,
    // after the advert closes or, when none is shown, at the next Tick. delaySeconds < 0 means
    // at once; forced skips the SDK's pacing (never a screen already showing).
    virtual SdkTicket ShowInterstitial(InterstitialAction onClosed, double delaySeconds, bool forced) = 0;

    // onComplete runs once, later: true when the video was watched to the end, false when it was
    // skipped or could not be shown.
    virtual SdkTicket ShowRewardedVideo(RewardedAction onComplete) = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void OpenSettingsScreen() = 0;

    // The action behind the ticket will not run. Unknown or spent tickets are ignored.
    virtual void Cancel(SdkTicket ticket) = 0;

    // Once per frame on the main thread, with a clock that does not go backwards (seconds).
    virtual void Tick(double nowSeconds) = 0;

    // The SDK the game talks to. Until the app installs one it is a NullSdk (no SDK on this
    // device): nothing is shown, nothing is written, and the game still runs.
    static PublisherSdk& Instance();
    // Installs sdk (null: back to a NullSdk) and hands back the previous one. Not from inside
    // one of the current SDK's actions.
    static std::unique_ptr<PublisherSdk> SetInstance(std::unique_ptr<PublisherSdk> sdk);
};

}  // namespace scoop
