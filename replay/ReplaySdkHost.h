#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "replay/ReplayFrame.h"
#include "sdk/SdkHost.h"

namespace scoop {

// The SDK's screens during a replay: each stays up until the recording closes it, at the same
// point of the same frame and with the same outcome. A close the recording holds for a screen
// that is not up means the replay has gone another way; it is kept as the problem.
class ReplaySdkHost : public SdkHost {
public:
    // What the replay and the host share; the SDK owns the host, and may outlive the replay.
    struct Screens {
        std::optional<SdkScreen> showing;
        std::function<void()> interstitialClosed;
        std::function<void(bool)> videoClosed;
        std::function<void(const ConsentChoices&)> settingsClosed;
        std::vector<SdkClose> due;  // this frame's, in order
        size_t next = 0;
        std::string problem;

        // The frame's closes of `phase` that are next in line.
        void Deliver(SdkClose::Phase phase);
    };

    explicit ReplaySdkHost(std::shared_ptr<Screens> screens);

    void ShowInterstitialCard(std::function<void()> onClosed) override;
    void ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) override;
    void ShowSettings(const ConsentChoices& current,
                      std::function<void(const ConsentChoices& chosen)> onClosed) override;
    void Tick(double nowSeconds) override;

private:
    void Show(SdkScreen screen);

    std::shared_ptr<Screens> screens;
};

}  // namespace scoop
