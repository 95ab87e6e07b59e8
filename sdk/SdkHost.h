#pragma once

#include <functional>

#include "sdk/ConsentChoices.h"

namespace scoop {

enum class SdkScreen { Interstitial, RewardedVideo, Settings };

// What the SDK needs from the app: its screens shown over the game. The SDK shows at most one
// screen at a time and never asks for another before the current one has closed. The host calls
// each onClosed exactly once, on the main thread, when the player leaves the screen; it may do
// so from anywhere on that thread (its input handling, its Tick, even inside the Show call):
// the SDK only records the outcome there and runs the game's actions at its next Tick.
class SdkHost {
public:
    virtual ~SdkHost() = default;

    virtual void ShowInterstitialCard(std::function<void()> onClosed) = 0;
    // watchedToEnd is false when the player skipped or closed the video early.
    virtual void ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) = 0;
    // The screen starts from the current choices and reports what the player left it with.
    virtual void ShowSettings(const ConsentChoices& current,
                              std::function<void(const ConsentChoices& chosen)> onClosed) = 0;

    // Called by the SDK at the start of each of its Ticks, with the same clock.
    virtual void Tick(double nowSeconds) { (void)nowSeconds; }
};

}  // namespace scoop
