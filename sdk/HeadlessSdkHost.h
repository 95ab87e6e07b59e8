#pragma once

#include <functional>
#include <optional>

#include "sdk/SdkHost.h"

namespace scoop {

// A host without a screen: each screen "shows" for its duration on the SDK's clock and then
// closes with the configured outcome. Used by the headless runner and by tests.
class HeadlessSdkHost : public SdkHost {
public:
    void ShowInterstitialCard(std::function<void()> onClosed) override;
    void ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) override;
    void ShowSettings(const ConsentChoices& current,
                      std::function<void(const ConsentChoices& chosen)> onClosed) override;
    void Tick(double nowSeconds) override;

    void SetInterstitialSeconds(double seconds) { interstitialSeconds = seconds; }
    void SetVideoSeconds(double seconds) { videoSeconds = seconds; }
    void SetSettingsSeconds(double seconds) { settingsSeconds = seconds; }
    // false: the player skips every video.
    void SetVideoWatchedToEnd(bool watched) { videoWatchedToEnd = watched; }
    // What the player leaves the settings screen with; nullopt keeps what it showed.
    void SetSettingsChoice(std::optional<ConsentChoices> choice) { settingsChoice = choice; }

    std::optional<SdkScreen> Showing() const { return showing; }
    int ShownCount(SdkScreen screen) const;

private:
    void Begin(SdkScreen screen, double seconds, std::function<void()> close);

    double interstitialSeconds = 3.0;
    double videoSeconds = 15.0;
    double settingsSeconds = 2.0;
    bool videoWatchedToEnd = true;
    std::optional<ConsentChoices> settingsChoice;

    std::optional<SdkScreen> showing;
    // Unknown until the first Tick: a screen shown before it starts counting there.
    std::optional<double> now;
    std::optional<double> shownAt;
    double duration = 0.0;
    std::function<void()> close;
    int shown[3] = {0, 0, 0};
};

}  // namespace scoop
