#include "sdk/OfflineSdk.h"

#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"

namespace scoop {

OfflineSdk::OfflineSdk(std::unique_ptr<SdkHost> sdkHost) : OfflineSdk(std::move(sdkHost), Config{}) {}

OfflineSdk::OfflineSdk(std::unique_ptr<SdkHost> sdkHost, Config sdkConfig)
    : config(std::move(sdkConfig)),
      consentFile(Paths::PersistentDataPath() / consentFileName),
      events(Paths::PersistentDataPath() / eventsFileName),
      consent(consentFile.Load()),
      videoReadyAt(config.videoLoadSeconds),
      host(std::move(sdkHost)) {}

OfflineSdk::~OfflineSdk() = default;

void OfflineSdk::LevelStart(int level) {
    currentLevel = level;
    WriteEvent("level_start", false, false, 0);
}

void OfflineSdk::LevelEnd(bool completed, int score) {
    WriteEvent("level_end", true, completed, score);
    currentLevel.reset();
}

SdkTicket OfflineSdk::ShowInterstitial(InterstitialAction onClosed, double delaySeconds, bool forced) {
    SdkCompletions::Action action;
    if (onClosed) action = [onClosed = std::move(onClosed)](bool) { onClosed(); };
    SdkTicket ticket = completions.Hold(std::move(action));
    if (delaySeconds > 0.0) {
        delayed.push_back({SessionSeconds() + delaySeconds, ticket, forced});
    } else {
        TryShowInterstitial(ticket, forced);
    }
    return ticket;
}

SdkTicket OfflineSdk::ShowRewardedVideo(RewardedAction onComplete) {
    SdkTicket ticket = completions.Hold(std::move(onComplete));
    if (!IsRewardedVideoReady()) {
        completions.Resolve(ticket, false);
        return ticket;
    }
    std::uint64_t serial = Present(SdkScreen::RewardedVideo, ticket);
    host->ShowRewardedVideo([this, serial](bool watchedToEnd) {
        if (!Dismiss(serial, SdkScreen::RewardedVideo)) return;
        videoReadyAt = SessionSeconds() + config.videoLoadSeconds;
        completions.Resolve(std::exchange(screenTicket, SdkTicket{}), watchedToEnd);
    });
    return ticket;
}

bool OfflineSdk::IsRewardedVideoReady() {
    return started && !showing && SessionSeconds() >= videoReadyAt;
}

void OfflineSdk::OpenSettingsScreen() {
    if (showing) return;
    std::uint64_t serial = Present(SdkScreen::Settings, SdkTicket{});
    host->ShowSettings(consent, [this, serial](const ConsentChoices& chosen) {
        if (!Dismiss(serial, SdkScreen::Settings)) return;
        if (chosen == consent) return;
        consent = chosen;
        consentFile.Save(consent);
    });
}

void OfflineSdk::Cancel(SdkTicket ticket) {
    completions.Cancel(ticket);
    for (auto it = delayed.begin(); it != delayed.end(); ++it) {
        if (it->ticket == ticket) {
            delayed.erase(it);
            break;
        }
    }
}

void OfflineSdk::Tick(double nowSeconds) {
    if (!started) {
        started = true;
        sessionStart = nowSeconds;
        now = nowSeconds;
    } else if (nowSeconds > now) {
        now = nowSeconds;
    }
    host->Tick(now);

    // Due delayed requests face the same pacing as immediate ones, in the order they were made.
    double t = SessionSeconds();
    std::vector<DelayedInterstitial> due;
    for (auto it = delayed.begin(); it != delayed.end();) {
        if (it->dueAt <= t) {
            due.push_back(*it);
            it = delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& request : due) TryShowInterstitial(request.ticket, request.forced);

    completions.DeliverDue();
}

double OfflineSdk::SessionSeconds() const { return started ? now - sessionStart : 0.0; }

bool OfflineSdk::Idle() const {
    return !showing && delayed.empty() && completions.Inert();
}

OfflineSdk::Pacing OfflineSdk::GetPacing() const {
    return {started, sessionStart, now, lastInterstitialAt, videoReadyAt, currentLevel};
}

void OfflineSdk::SetPacing(const Pacing& p) {
    started = p.started;
    sessionStart = p.sessionStart;
    now = p.now;
    lastInterstitialAt = p.lastInterstitialAt;
    videoReadyAt = p.videoReadyAt;
    currentLevel = p.currentLevel;
}

bool OfflineSdk::CanShowInterstitial(bool forced) const {
    if (showing) return false;
    if (forced) return true;
    double t = SessionSeconds();
    if (t < config.firstInterstitialAfter) return false;
    return !lastInterstitialAt || t - *lastInterstitialAt >= config.interstitialInterval;
}

void OfflineSdk::TryShowInterstitial(SdkTicket ticket, bool forced) {
    if (!CanShowInterstitial(forced)) {
        completions.Resolve(ticket, false);
        return;
    }
    lastInterstitialAt = SessionSeconds();
    std::uint64_t serial = Present(SdkScreen::Interstitial, ticket);
    host->ShowInterstitialCard([this, serial] {
        if (!Dismiss(serial, SdkScreen::Interstitial)) return;
        completions.Resolve(std::exchange(screenTicket, SdkTicket{}), true);
    });
}

std::uint64_t OfflineSdk::Present(SdkScreen screen, SdkTicket ticket) {
    showing = screen;
    screenTicket = ticket;
    return ++screenSerial;
}

bool OfflineSdk::Dismiss(std::uint64_t serial, SdkScreen screen) {
    if (serial != screenSerial || showing != screen) return false;
    showing.reset();
    return true;
}

void OfflineSdk::WriteEvent(const char* event, bool withOutcome, bool completed, int score) {
    // Without the player's consent there is nothing to record, not even locally.
    if (!consent.analytics) return;
    nlohmann::json line = {{"event", event}};
    line["level"] = currentLevel ? nlohmann::json(*currentLevel) : nlohmann::json(nullptr);
    if (withOutcome) {
        line["completed"] = completed;
        line["score"] = score;
    }
    line["sessionTime"] = SessionSeconds();
    std::int64_t ms = config.wallClockMs
                          ? config.wallClockMs()
                          : std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    line["timestamp"] = ms;
    events.Append(line.dump());
}

}  // namespace scoop
