/*
 * Stands in for the SDK's screens by remembering which one is up and the callback to run when it
 * closes. Replayer fills the shared list of due closes for each frame, then Deliver runs the
 * callbacks phase by phase with the recorded outcomes. The first mismatch is kept as the problem
 * and stops further deliveries.
 */
#include "replay/ReplaySdkHost.h"

#include <utility>

namespace scoop {
namespace {

const char* ScreenName(SdkScreen s) {
    switch (s) {
        case SdkScreen::Interstitial:
            return "an interstitial";
        case SdkScreen::RewardedVideo:
            return "a rewarded video";
        case SdkScreen::Settings:
            return "the SDK's settings";
    }
    return "a screen";
}

}  // namespace

// Closes go strictly in order: one of another phase at the head holds back those behind it. With
// BeforeTick and AfterTick due, the InTick call delivers nothing.
void ReplaySdkHost::Screens::Deliver(SdkClose::Phase phase) {
    while (next < due.size() && due[next].phase == phase && problem.empty()) {
        // Copied and counted before the callback runs, so a nested Deliver cannot hand out the
        // same close twice.
        const SdkClose c = due[next++];
        if (showing != c.screen) {
            problem =
                std::string("the recording closes ") + ScreenName(c.screen) + " here, and " +
                (showing ? std::string(ScreenName(*showing)) + " is up" : std::string("no screen is up"));
            return;
        }
        // Cleared before the callback, or a screen shown from inside it would be reported as a
        // clash.
        showing.reset();
        // Taken out first: the close may lead the SDK to show the next screen.
        switch (c.screen) {
            case SdkScreen::Interstitial:
                if (auto done = std::exchange(interstitialClosed, nullptr)) done();
                break;
            case SdkScreen::RewardedVideo:
                if (auto done = std::exchange(videoClosed, nullptr)) done(c.watchedToEnd);
                break;
            case SdkScreen::Settings:
                if (auto done = std::exchange(settingsClosed, nullptr)) done(c.chosen);
                break;
        }
    }
}

ReplaySdkHost::ReplaySdkHost(std::shared_ptr<Screens> s) : screens(std::move(s)) {}

void ReplaySdkHost::Show(SdkScreen screen) {
    // An earlier problem is kept, as the first one explains the rest. The new screen counts as up
    // either way.
    if (screens->showing && screens->problem.empty()) {
        screens->problem = std::string("the SDK shows ") + ScreenName(screen) + " while " +
                           ScreenName(*screens->showing) + " is up";
    }
    screens->showing = screen;
}

void ReplaySdkHost::ShowInterstitialCard(std::function<void()> onClosed) {
    Show(SdkScreen::Interstitial);
    screens->interstitialClosed = std::move(onClosed);
}

void ReplaySdkHost::ShowRewardedVideo(std::function<void(bool)> onClosed) {
    Show(SdkScreen::RewardedVideo);
    screens->videoClosed = std::move(onClosed);
}

// The current choices are not used: the chosen ones come from the recording.
void ReplaySdkHost::ShowSettings(const ConsentChoices&, std::function<void(const ConsentChoices&)> onClosed) {
    Show(SdkScreen::Settings);
    screens->settingsClosed = std::move(onClosed);
}

void ReplaySdkHost::Tick(double) {
    screens->Deliver(SdkClose::Phase::InTick);
}

}  // namespace scoop
