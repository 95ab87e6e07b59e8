/*
 * Passes each SDK call on to the inner host and reports ticks and closes to the recording. Closes
 * come back through callbacks that hold this, so the host must still exist when they fire. Once
 * the listener is gone, calls go through unreported.
 */
#include "replay/RecordingSdkHost.h"

#include <utility>

namespace scoop {

RecordingSdkHost::RecordingSdkHost(std::unique_ptr<SdkHost> host, std::weak_ptr<Listener> l)
    : inner(std::move(host)), listener(std::move(l)) {}

void RecordingSdkHost::Closed(SdkClose close) {
    close.phase = inTick ? SdkClose::Phase::InTick : SdkClose::Phase::BeforeTick;
    if (auto l = listener.lock()) l->SdkClosed(close);
}

void RecordingSdkHost::ShowInterstitialCard(std::function<void()> onClosed) {
    inner->ShowInterstitialCard([this, onClosed = std::move(onClosed)] {
        SdkClose c;
        c.screen = SdkScreen::Interstitial;
        // The recording hears of the close first, so that whatever onClosed sets off is reported
        // after it.
        Closed(c);
        if (onClosed) onClosed();
    });
}

void RecordingSdkHost::ShowRewardedVideo(std::function<void(bool)> onClosed) {
    inner->ShowRewardedVideo([this, onClosed = std::move(onClosed)](bool watched) {
        SdkClose c;
        c.screen = SdkScreen::RewardedVideo;
        c.watchedToEnd = watched;
        Closed(c);
        if (onClosed) onClosed(watched);
    });
}

void RecordingSdkHost::ShowSettings(const ConsentChoices& current,
                                    std::function<void(const ConsentChoices&)> onClosed) {
    inner->ShowSettings(current, [this, onClosed = std::move(onClosed)](const ConsentChoices& chosen) {
        SdkClose c;
        c.screen = SdkScreen::Settings;
        c.chosen = chosen;
        Closed(c);
        if (onClosed) onClosed(chosen);
    });
}

void RecordingSdkHost::Tick(double nowSeconds) {
    // Reported before the inner tick runs, so a close that arrives during the tick is told after
    // it.
    if (auto l = listener.lock()) l->SdkTicked();
    inTick = true;
    inner->Tick(nowSeconds);
    inTick = false;
}

}  // namespace scoop
