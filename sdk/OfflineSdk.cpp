/*
 * Paces adverts, opens the settings screen and logs level reports, while a host displays the
 * screens. Each advert request's action is held in completions under a ticket; a refusal or the
 * closing of its screen resolves the ticket, and the end of Tick delivers outcomes. Unforced
 * interstitials go through AdvertPolicy, at once or after their delay, and may be parked in
 * `waiting` to be judged again at each Tick. Session seconds time delays and video loading, while
 * the game's own seconds time advert spacing and the first game.
 */
#include "sdk/OfflineSdk.h"

#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"

namespace scoop {

OfflineSdk::OfflineSdk(std::unique_ptr<SdkHost> sdkHost) : OfflineSdk(std::move(sdkHost), Config{}) {}

// Members are built in the order the class declares them, so config and consentFile must stay
// declared ahead of videoReadyAt and consent, which read them.
OfflineSdk::OfflineSdk(std::unique_ptr<SdkHost> sdkHost, Config sdkConfig)
    : config(std::move(sdkConfig)),
      consentFile(Paths::PersistentDataPath() / consentFileName),
      playerFile(Paths::PersistentDataPath() / playerFileName),
      events(Paths::PersistentDataPath() / eventsFileName),
      consent(consentFile.Load()),
      videoReadyAt(config.videoLoadSeconds),
      host(std::move(sdkHost)) {
    history.firstGamePlayed = playerFile.LoadFirstGameSeconds();
}

OfflineSdk::~OfflineSdk() = default;

void OfflineSdk::LevelStart(int level) {
    currentLevel = level;
    levelEnded = false;
    WriteEvent("level_start", false, false, 0);
}

void OfflineSdk::LevelEnd(bool completed, int score) {
    // Written before currentLevel is cleared, so that the line still names the level that ended.
    WriteEvent("level_end", true, completed, score);
    currentLevel.reset();
    levelEnded = true;
    // A first game still going is kept as far as it got, should the app not come back.
    if (history.firstGamePlayed < config.firstGameSeconds) playerFile.Save(history.firstGamePlayed);
}

SdkTicket OfflineSdk::ShowInterstitial(InterstitialAction onClosed, double delaySeconds, bool forced) {
    SdkCompletions::Action action;
    // The outcome is dropped here: the game's action cannot tell a shown card from a refused one.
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
    // Marked as up before the host is called, so that the close finds its screen and serial in
    // place.
    std::uint64_t serial = Present(SdkScreen::RewardedVideo, ticket);
    host->ShowRewardedVideo([this, serial](bool watchedToEnd) {
        if (!Dismiss(serial, SdkScreen::RewardedVideo)) return;
        // Loading restarts at the close, watched or skipped: with the default 2 seconds, a video
        // closed at session second 40 is followed by the next at 42.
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
    // The empty ticket stands for no action: nobody waits for the settings to close.
    std::uint64_t serial = Present(SdkScreen::Settings, SdkTicket{});
    host->ShowSettings(consent, [this, serial](const ConsentChoices& chosen) {
        if (!Dismiss(serial, SdkScreen::Settings)) return;
        if (chosen == consent) return;
        consent = chosen;
        consentFile.Save(consent);
    });
}

// A request may still be parked in `waiting` or `delayed`, and is removed from both so that no
// card comes up for it later. A screen already up stays until the host closes it.
void OfflineSdk::Cancel(SdkTicket ticket) {
    completions.Cancel(ticket);
    if (waiting == ticket) waiting.reset();
    for (auto it = delayed.begin(); it != delayed.end(); ++it) {
        if (it->ticket == ticket) {
            delayed.erase(it);
            break;
        }
    }
}

void OfflineSdk::Tick(double nowSeconds) {
    // The first call sets the session's zero. After that a time that is not later leaves the clock
    // where it is, so Tick does not move session time backwards.
    if (!started) {
        started = true;
        sessionStart = nowSeconds;
        now = nowSeconds;
    } else if (nowSeconds > now) {
        now = nowSeconds;
    }
    // The host goes first: a screen that closes now no longer blocks the requests judged below.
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

    // Play time is counted before the parked request is judged, so the first-game limit takes this
    // moment into account.
    const PlayMoment moment = Moment();
    CountPlay(moment);
    if (waiting) {
        // Judged as an upgrade area break whatever has happened since, so leaving the area refuses
        // it. Wait matches neither branch and keeps it parked.
        const auto verdict =
            AdvertPolicy::Decide(AdvertPolicy::Break::UpgradeArea, moment, showing.has_value(), history,
                                 {config.interstitialSpacing, config.firstGameSeconds});
        if (verdict == AdvertPolicy::Verdict::Show) {
            ShowCard(*std::exchange(waiting, std::nullopt), moment.gameSeconds);
        } else if (verdict == AdvertPolicy::Verdict::Refuse) {
            completions.Resolve(*std::exchange(waiting, std::nullopt), false);
        }
    }

    // Comes last, so that an action making a new request does not disturb the loops and the parked
    // request above.
    completions.DeliverDue();
}

// Without a source the truck is never in the upgrade area, so an unforced interstitial can then
// only follow a level's end.
PlayMoment OfflineSdk::Moment() const {
    if (momentSource) return momentSource();
    PlayMoment idle;
    idle.gameSeconds = SessionSeconds();
    return idle;
}

bool OfflineSdk::Idle() const {
    return !showing && !waiting && delayed.empty() && completions.Inert();
}

// Filled by position: the order must match the fields of Pacing, as swapped doubles would still
// compile.
OfflineSdk::Pacing OfflineSdk::GetPacing() const {
    return {started,      sessionStart,   now,
            history.lastShownAt, videoReadyAt, currentLevel,
            history.firstGamePlayed, lastPlaySeconds, levelEnded};
}

// Screens, tickets and parked requests are not part of Pacing and stay as they are, which is why
// it belongs to an Idle moment.
void OfflineSdk::SetPacing(const Pacing& p) {
    started = p.started;
    sessionStart = p.sessionStart;
    now = p.now;
    history.lastShownAt = p.lastInterstitialAt;
    videoReadyAt = p.videoReadyAt;
    currentLevel = p.currentLevel;
    history.firstGamePlayed = p.firstGamePlayed;
    lastPlaySeconds = p.lastPlaySeconds;
    levelEnded = p.levelEnded;
}

// The first moment only sets the starting point. With a limit of 180 and 179.5 counted, going from
// second 50 to 51 gives 180.5, which is saved, and counting stops.
void OfflineSdk::CountPlay(const PlayMoment& moment) {
    // A clock that went back is a new run of the game: counting starts from it.
    if (lastPlaySeconds && moment.gameSeconds > *lastPlaySeconds &&
        history.firstGamePlayed < config.firstGameSeconds) {
        history.firstGamePlayed += moment.gameSeconds - *lastPlaySeconds;
        if (history.firstGamePlayed >= config.firstGameSeconds) playerFile.Save(history.firstGamePlayed);
    }
    lastPlaySeconds = moment.gameSeconds;
}

// Zero until the first Tick, so a delay requested earlier runs from the session's start.
double OfflineSdk::SessionSeconds() const {
    return started ? now - sessionStart : 0.0;
}

void OfflineSdk::TryShowInterstitial(SdkTicket ticket, bool forced) {
    const PlayMoment moment = Moment();
    // A forced request skips the policy and yields only to a screen already up. Its card still
    // sets lastShownAt and so holds back later unforced ones.
    if (forced) {
        if (showing) {
            completions.Resolve(ticket, false);
        } else {
            ShowCard(ticket, moment.gameSeconds);
        }
        return;
    }
    // A level's end takes precedence over the upgrade area, so a request made there after it is
    // refused when the truck moves, not parked.
    const AdvertPolicy::Break at = levelEnded             ? AdvertPolicy::Break::LevelEnd
                                   : moment.inUpgradeArea ? AdvertPolicy::Break::UpgradeArea
                                                          : AdvertPolicy::Break::None;
    const auto verdict = AdvertPolicy::Decide(at, moment, showing.has_value(), history,
                                              {config.interstitialSpacing, config.firstGameSeconds});
    if (verdict == AdvertPolicy::Verdict::Show) {
        ShowCard(ticket, moment.gameSeconds);
    } else if (verdict == AdvertPolicy::Verdict::Wait && !waiting) {
        waiting = ticket;
    } else {
        // One request waits at a time: the upgrade area asks once per entry.
        completions.Resolve(ticket, false);
    }
}

void OfflineSdk::ShowCard(SdkTicket ticket, double gameSeconds) {
    // Spacing runs from the showing, not the close: with 120 seconds, a card at game second 300
    // holds back unforced ones until 420.
    history.lastShownAt = gameSeconds;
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

// The serial rejects a late close from an earlier screen of the same kind, and the cleared
// `showing` rejects a second close of this one. screenTicket is left for the caller to take.
bool OfflineSdk::Dismiss(std::uint64_t serial, SdkScreen screen) {
    if (serial != screenSerial || showing != screen) return false;
    showing.reset();
    return true;
}

void OfflineSdk::WriteEvent(const char* event, bool withOutcome, bool completed, int score) {
    // Without the player's consent there is nothing to record, not even locally.
    if (!consent.analytics) return;
    nlohmann::json line = {{"event", event}};
    // Null when no level is under way, such as for a second end report in a row.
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
    // dump without an indent keeps each event on a single line.
    events.Append(line.dump());
}

}  // namespace scoop
