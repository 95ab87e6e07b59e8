#include "sdk/HeadlessSdkHost.h"

#include <utility>

namespace scoop {

void HeadlessSdkHost::ShowInterstitialCard(std::function<void()> onClosed) {
    Begin(SdkScreen::Interstitial, interstitialSeconds, std::move(onClosed));
}

void HeadlessSdkHost::ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) {
    // The outcome is the one configured when the video closes, so a test can change its mind.
    Begin(SdkScreen::RewardedVideo, videoSeconds,
          [this, onClosed = std::move(onClosed)] { onClosed(videoWatchedToEnd); });
}

void HeadlessSdkHost::ShowSettings(const ConsentChoices& current,
                                   std::function<void(const ConsentChoices& chosen)> onClosed) {
    Begin(SdkScreen::Settings, settingsSeconds, [this, current, onClosed = std::move(onClosed)] {
        onClosed(settingsChoice ? *settingsChoice : current);
    });
}

void HeadlessSdkHost::Tick(double nowSeconds) {
    now = nowSeconds;
    if (!showing) return;
    if (!shownAt) shownAt = nowSeconds;
    if (nowSeconds - *shownAt < duration) return;
    // Clear first: the closing call may lead the SDK to show the next screen.
    std::function<void()> closing = std::move(close);
    close = nullptr;
    showing.reset();
    shownAt.reset();
    if (closing) closing();
}

int HeadlessSdkHost::ShownCount(SdkScreen screen) const { return shown[static_cast<int>(screen)]; }

void HeadlessSdkHost::Begin(SdkScreen screen, double seconds, std::function<void()> closeAction) {
    showing = screen;
    shownAt = now;
    duration = seconds;
    close = std::move(closeAction);
    ++shown[static_cast<int>(screen)];
}

}  // namespace scoop
