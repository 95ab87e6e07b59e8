/*
 * Runs the SDK's screens one at a time. A Show call stores its callback and goes through Begin,
 * Tick then supplies the time, and either Tick or a pointer release passed to Activate closes the
 * screen and reports the result. ControlBox alone decides where a control is and whether it exists
 * yet, so Draw and HandlePointer agree on what can be pressed. Positions are in pixels with y
 * pointing up, and layout lengths are scaled by Unit.
 */
#include "app/AppSdkHost.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/UiBatch.h"

namespace scoop {
namespace {

const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kInk{0.16f, 0.19f, 0.26f, 1.0f};
const Vec4 kGreen{0.30f, 0.75f, 0.38f, 1.0f};
const Vec4 kGrey{0.62f, 0.65f, 0.70f, 1.0f};
const Vec4 kOrange{1.0f, 0.62f, 0.18f, 1.0f};

}  // namespace

// Clearing shownAt makes Elapsed return 0 until the next Tick stamps the start. Clearing
// pressedControl keeps a press begun on the previous screen from being completed by a release on
// this one.
void AppSdkHost::Begin(SdkScreen s) {
    showing = s;
    shownAt.reset();
    pressedControl.reset();
}

void AppSdkHost::ShowInterstitialCard(std::function<void()> onClosed) {
    interstitialClosed = std::move(onClosed);
    Begin(SdkScreen::Interstitial);
}

void AppSdkHost::ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) {
    videoClosed = std::move(onClosed);
    Begin(SdkScreen::RewardedVideo);
}

void AppSdkHost::ShowSettings(const ConsentChoices& current, std::function<void(const ConsentChoices& chosen)> onClosed) {
    choices = current;
    settingsClosed = std::move(onClosed);
    Begin(SdkScreen::Settings);
}

void AppSdkHost::Tick(double nowSeconds) {
    now = nowSeconds;
    if (!showing) return;
    // The first Tick only starts the clock: with videoSeconds at 10 and a first Tick at 100.0, the
    // video ends on the first Tick at 110.0 or later.
    if (!shownAt) shownAt = nowSeconds;
    if (*showing == SdkScreen::RewardedVideo && Elapsed() >= videoSeconds) {
        // The screen and the stored callback are both cleared before the call, so the callback can
        // show another screen without having it wiped on return.
        showing.reset();
        if (auto done = std::exchange(videoClosed, nullptr)) done(true);
    }
}

// Layout lengths are written for a 1080 by 1920 screen. Taking the smaller ratio keeps the card
// inside both dimensions: a 1920 by 1080 screen gives 0.5625, so the card is about 484 wide and
// 630 high.
float AppSdkHost::Unit() const { return std::min(screen.x / 1080.0f, screen.y / 1920.0f); }

AppSdkHost::Box AppSdkHost::Card() const {
    const float u = Unit();
    const Vec2 half(430.0f * u, 560.0f * u);
    return {screen * 0.5f - half, screen * 0.5f + half};
}

std::optional<AppSdkHost::Box> AppSdkHost::ControlBox(Control c) const {
    if (!showing) return std::nullopt;
    const float u = Unit();
    const Box card = Card();
    // Rows are measured down from the card's top edge, which is max.y. At 1080 by 1920 the card
    // spans y 400 to 1520, so row(380, 70) covers y 1070 to 1210.
    auto row = [&](float fromTop, float halfHeight) {
        const float y = card.max.y - fromTop * u;
        return Box{{card.min.x + 60.0f * u, y - halfHeight * u}, {card.max.x - 60.0f * u, y + halfHeight * u}};
    };
    switch (*showing) {
        case SdkScreen::Interstitial:
            // Until the delay has passed there is no box at all, so the control can neither be
            // drawn nor pressed.
            if (c != Control::Close || Elapsed() < kCloseDelay) return std::nullopt;
            return Box{{card.max.x - 130.0f * u, card.max.y - 130.0f * u}, {card.max.x - 30.0f * u, card.max.y - 30.0f * u}};
        case SdkScreen::RewardedVideo:
            if (c != Control::Skip) return std::nullopt;
            return Box{{screen.x * 0.5f - 220.0f * u, 140.0f * u}, {screen.x * 0.5f + 220.0f * u, 270.0f * u}};
        case SdkScreen::Settings:
            if (c == Control::PersonalisedAds) return row(380.0f, 70.0f);
            if (c == Control::Analytics) return row(560.0f, 70.0f);
            if (c == Control::SettingsDone) return row(960.0f, 65.0f);
            return std::nullopt;
    }
    return std::nullopt;
}

void AppSdkHost::Activate(Control c) {
    switch (c) {
        case Control::Close:
            showing.reset();
            if (auto done = std::exchange(interstitialClosed, nullptr)) done();
            break;
        case Control::Skip:
            showing.reset();
            if (auto done = std::exchange(videoClosed, nullptr)) done(false);
            break;
        // The toggles change only the host's own copy and leave the screen up; the caller receives
        // the result once, when SettingsDone passes choices to its callback.
        case Control::PersonalisedAds: choices.personalisedAds = !choices.personalisedAds; break;
        case Control::Analytics: choices.analytics = !choices.analytics; break;
        case Control::SettingsDone:
            showing.reset();
            if (auto done = std::exchange(settingsClosed, nullptr)) done(choices);
            break;
    }
}

bool AppSdkHost::HandlePointer(const PointerInput& e) {
    if (!showing) return false;
    // A control acts on release over the control it was pressed on, like a button.
    auto hit = [&]() -> std::optional<Control> {
        for (Control c : {Control::Close, Control::Skip, Control::PersonalisedAds, Control::Analytics, Control::SettingsDone}) {
            if (auto box = ControlBox(c); box && box->Contains(e.position)) return c;
        }
        return std::nullopt;
    };
    if (e.kind == PointerInput::Kind::Down) {
        // A press outside the controls stores empty. Pressing where Close will appear before its
        // delay is up therefore does nothing, even if the release comes after it.
        pressedControl = hit();
    } else if (e.kind == PointerInput::Kind::Up) {
        const auto over = hit();
        // The stored press is taken on every release, hit or miss, so it cannot pair with a later
        // one.
        const auto pressed = std::exchange(pressedControl, std::nullopt);
        if (over && pressed && *over == *pressed) Activate(*over);
    }
    // True even when Activate has just closed the screen, so the release that closed it does not
    // reach the game as well.
    return true;
}

void AppSdkHost::Draw(UiBatch& batch) const {
    if (!showing) return;
    const float u = Unit();
    const Box card = Card();
    auto text = [&](const std::string& s, Box b, float size, Vec4 color) {
        batch.Text(s, b.min, b.max, size * u, color, UiBatch::Align::Center);
    };
    // Uses the same measure as the rows in ControlBox, from the card's top to the line's centre,
    // so text and controls can be spaced against each other: the settings title covers 100 to 240
    // and the first toggle 310 to 450.
    auto line = [&](float fromTop, float halfHeight) {
        return Box{{card.min.x + 60.0f * u, card.max.y - (fromTop + halfHeight) * u},
                   {card.max.x - 60.0f * u, card.max.y - (fromTop - halfHeight) * u}};
    };
    auto pill = [&](Control c, Vec4 color, const std::string& label) {
        if (auto b = ControlBox(c)) {
            const bool held = pressedControl && *pressedControl == c;
            // A held control is darkened to 80 percent with alpha set to 1; scaling the whole Vec4
            // would also change its opacity.
            const Vec4 fill = held ? Vec4(Vec3(color) * 0.8f, 1.0f) : color;
            batch.Shape(b->min, b->max, fill, 1e6f);
            text(label, *b, 56.0f, kWhite);
        }
    };
    if (*showing == SdkScreen::RewardedVideo) {
        batch.Shape(Vec2(0.0f), screen, Vec4(0.10f, 0.13f, 0.22f, 1.0f), 0.0f);
        // The clamp keeps the countdown from going below zero. At 3.2 of 10 seconds, left is 6.8,
        // the number reads 7 and the progress is 0.32.
        const double left = std::max(0.0, videoSeconds - Elapsed());
        const Vec2 c = screen * 0.5f + Vec2(0.0f, 120.0f * u);
        const Vec2 r(200.0f * u);
        batch.Shape(c - r, c + r, Vec4(1.0f, 1.0f, 1.0f, 0.15f), 1e6f);
        // A video of zero length counts as complete, which avoids dividing by zero.
        const float done = videoSeconds > 0.0 ? static_cast<float>(1.0 - left / videoSeconds) : 1.0f;
        batch.Shape(c - r, c + r, kOrange, 1e6f, UiBatch::Fill{3, done, 2});
        // Painted over the progress disc in the backdrop's opaque colour, leaving a ring between
        // 160 and 200 units from the centre. It has to come after the disc and before the number.
        batch.Shape(c - r * 0.8f, c + r * 0.8f, Vec4(0.10f, 0.13f, 0.22f, 1.0f), 1e6f);
        text(std::to_string(static_cast<int>(std::ceil(left))), {c - r, c + r}, 150.0f, kWhite);
        text("Reward video", {{0.0f, c.y + 260.0f * u}, {screen.x, c.y + 400.0f * u}}, 80.0f, kWhite);
        text("Watch to the end for your reward", {{0.0f, c.y - 420.0f * u}, {screen.x, c.y - 300.0f * u}}, 44.0f, kGrey);
        pill(Control::Skip, Vec4(0.45f, 0.48f, 0.55f, 1.0f), "Skip");
        return;
    }
    batch.Shape(Vec2(0.0f), screen, Vec4(0.05f, 0.07f, 0.12f, 0.6f), 0.0f);
    batch.Shape(card.min, card.max, kWhite, 48.0f * u);
    if (*showing == SdkScreen::Interstitial) {
        const Box band{{card.min.x, card.max.y - 420.0f * u}, card.max};
        batch.Shape(band.min, band.max, kOrange, 48.0f * u);
        // Squares off the band's lower edge: the strip is 60 units high and so covers the 48-unit
        // rounding there, while the top corners keep theirs to match the card.
        batch.Shape(band.min, {band.max.x, band.min.y + 60.0f * u}, kOrange, 0.0f);
        text("Advertisement", line(210.0f, 80.0f), 84.0f, kWhite);
        text("Clean streets, happy town!", line(560.0f, 70.0f), 58.0f, kInk);
        text("Thanks for playing Scoop.", line(700.0f, 60.0f), 46.0f, kGrey);
        if (auto b = ControlBox(Control::Close)) {
            batch.Shape(b->min, b->max, Vec4(0.0f, 0.0f, 0.0f, 0.35f), 1e6f);
            text("\u00D7", *b, 80.0f, kWhite);
        } else {
            // Elapsed is still below kCloseDelay here, so rounding up counts 2, then 1; at 0.5
            // seconds the remaining 1.5 shows as 2. The number sits in the same square that
            // ControlBox later returns for Close, and the two must be changed together.
            const int wait = static_cast<int>(std::ceil(kCloseDelay - Elapsed()));
            text(std::to_string(std::max(1, wait)), {{card.max.x - 130.0f * u, card.max.y - 130.0f * u},
                                                     {card.max.x - 30.0f * u, card.max.y - 30.0f * u}}, 56.0f, kWhite);
        }
        return;
    }
    text("Privacy settings", line(170.0f, 70.0f), 72.0f, kInk);
    // The whole row is the pressable box, not just the switch. The label ends 200 units from the
    // right edge and the track is 180 wide, which leaves a gap of 20.
    auto toggle = [&](Control c, const char* label, bool on) {
        const auto b = ControlBox(c);
        if (!b) return;
        batch.Text(label, b->min, {b->max.x - 200.0f * u, b->max.y}, 50.0f * u, kInk, UiBatch::Align::Left);
        const Vec2 trackMin(b->max.x - 180.0f * u, b->Centre().y - 45.0f * u);
        const Vec2 trackMax(b->max.x, b->Centre().y + 45.0f * u);
        batch.Shape(trackMin, trackMax, on ? kGreen : kGrey, 1e6f);
        // The knob's centre stays 45 units, half the track's height, from the end it rests at.
        // With a radius of 36 that leaves a margin of 9 around it.
        const float knobX = on ? trackMax.x - 45.0f * u : trackMin.x + 45.0f * u;
        const Vec2 k(knobX, b->Centre().y);
        batch.Shape(k - Vec2(36.0f * u), k + Vec2(36.0f * u), kWhite, 1e6f);
    };
    toggle(Control::PersonalisedAds, "Personalised ads", choices.personalisedAds);
    toggle(Control::Analytics, "Play analytics", choices.analytics);
    text("You can change these at any time.", line(740.0f, 50.0f), 40.0f, kGrey);
    pill(Control::SettingsDone, kGreen, "Close");
}

}  // namespace scoop
