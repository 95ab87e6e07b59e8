#pragma once

#include <memory>

#include "replay/ReplayFrame.h"
#include "sdk/SdkHost.h"

namespace scoop {

// Puts itself between the SDK and the real host (the window's screens, the headless one):
// passes everything on, and tells a recording about each tick and each close with its
// outcome and whether it came inside the tick. The recording may end before the SDK does.
class RecordingSdkHost : public SdkHost {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void SdkTicked() = 0;
        virtual void SdkClosed(const SdkClose& close) = 0;
    };

    RecordingSdkHost(std::unique_ptr<SdkHost> inner, std::weak_ptr<Listener> listener);

    void ShowInterstitialCard(std::function<void()> onClosed) override;
    void ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) override;
    void ShowSettings(const ConsentChoices& current,
                      std::function<void(const ConsentChoices& chosen)> onClosed) override;
    void Tick(double nowSeconds) override;

    SdkHost& Inner() { return *inner; }

private:
    void Closed(SdkClose close);

    std::unique_ptr<SdkHost> inner;
    std::weak_ptr<Listener> listener;
    bool inTick = false;
};

}  // namespace scoop
