#pragma once

#include <functional>
#include <optional>

#include "engine/core/Input.h"
#include "sdk/SdkHost.h"

namespace scoop {

class UiBatch;

// The offline SDK's screens, drawn by the app over the game: an interstitial card that can be
// closed once kCloseDelay seconds have passed, a rewarded video with a countdown (its end is a
// success, its skip button a failure) and the consent settings with a toggle per choice. While
// a screen is up it takes every pointer and the game is paused.
class AppSdkHost : public SdkHost {
public:
    enum class Control { Close, Skip, PersonalisedAds, Analytics, SettingsDone };
    struct Box {
        Vec2 min{0.0f}, max{0.0f};
        bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
        Vec2 Centre() const { return (min + max) * 0.5f; }
    };
    static constexpr double kCloseDelay = 2.0;

    void ShowInterstitialCard(std::function<void()> onClosed) override;
    void ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) override;
    void ShowSettings(const ConsentChoices& current, std::function<void(const ConsentChoices& chosen)> onClosed) override;
    void Tick(double nowSeconds) override;

    std::optional<SdkScreen> Showing() const { return showing; }
    // The screen the controls are laid out for (the drawable size).
    void SetScreenSize(Vec2 size) { screen = size; }
    // Where a control is on the current screen; empty when the screen has none (yet).
    std::optional<Box> ControlBox(Control c) const;
    // Takes a pointer event while a screen is up; false when none is (the game gets it).
    bool HandlePointer(const PointerInput& e);
    void Draw(UiBatch& batch) const;

    double videoSeconds = 10.0;
    const ConsentChoices& Choices() const { return choices; }

private:
    double Elapsed() const { return shownAt ? now - *shownAt : 0.0; }
    void Begin(SdkScreen s);
    void Activate(Control c);
    float Unit() const;
    Box Card() const;

    std::optional<SdkScreen> showing;
    double now = 0.0;
    // Set at the first Tick after a screen appears, so its time starts on the SDK's clock.
    std::optional<double> shownAt;
    std::function<void()> interstitialClosed;
    std::function<void(bool)> videoClosed;
    std::function<void(const ConsentChoices&)> settingsClosed;
    ConsentChoices choices;
    std::optional<Control> pressedControl;
    Vec2 screen{1080.0f, 1920.0f};
};

}  // namespace scoop
