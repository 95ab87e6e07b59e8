#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/AdvertPolicy.h"
#include "sdk/ConsentChoices.h"
#include "sdk/ConsentFile.h"
#include "sdk/PlayMoment.h"
#include "sdk/PlayerFile.h"
#include "sdk/PublisherSdk.h"
#include "sdk/SdkCompletions.h"
#include "sdk/SdkEventLog.h"
#include "sdk/SdkHost.h"

namespace scoop {

// A publisher SDK that behaves like a networked one with a full ad inventory, without a network:
// - Interstitials come only at natural breaks (AdvertPolicy): a request made as the truck drives
//   into the upgrade area is held until the truck has stopped there with no finger down, and
//   lapses if it leaves; one made after a level's end report is decided at once; any other is
//   refused. They are spaced by interstitialSpacing of play and none comes in the first
//   firstGameSeconds of the player's first game, counted over restarts in playerFileName.
//   Play time is the game's own (the moment source), never a wall clock.
// - A rewarded video loads for videoLoadSeconds from the session start and again after each
//   shown video; it is ready once loaded and while no SDK screen is up. A request when none is
//   ready fails at the next Tick.
// - Level reports are appended to eventsFileName in the persistent data directory, but only
//   while the player allows analytics.
// - The settings screen edits the consent choices, kept in consentFileName and read at start.
// The session starts at the first Tick; the files' folder is fixed at construction.
class OfflineSdk : public PublisherSdk {
public:
    struct Config {
        double firstGameSeconds = 180.0;
        double interstitialSpacing = 120.0;
        double videoLoadSeconds = 2.0;
        // Unix time in milliseconds for the events' timestamps; the system clock when empty.
        std::function<std::int64_t()> wallClockMs;
    };

    static constexpr const char* eventsFileName = "sdk-events.jsonl";
    static constexpr const char* consentFileName = "sdk-consent.json";
    static constexpr const char* playerFileName = "sdk-player.json";
    using MomentSource = std::function<PlayMoment()>;

    explicit OfflineSdk(std::unique_ptr<SdkHost> host);
    OfflineSdk(std::unique_ptr<SdkHost> host, Config config);
    ~OfflineSdk() override;
    OfflineSdk(const OfflineSdk&) = delete;
    OfflineSdk& operator=(const OfflineSdk&) = delete;

    void LevelStart(int level) override;
    void LevelEnd(bool completed, int score) override;
    SdkTicket ShowInterstitial(InterstitialAction onClosed, double delaySeconds, bool forced) override;
    SdkTicket ShowRewardedVideo(RewardedAction onComplete) override;
    bool IsRewardedVideoReady() override;
    void OpenSettingsScreen() override;
    void Cancel(SdkTicket ticket) override;
    void Tick(double nowSeconds) override;

    // What the game is doing, asked at every Tick and request. Without one the game is taken
    // to be idle, its play time the session's.
    void SetMomentSource(MomentSource source) { momentSource = std::move(source); }

    const ConsentChoices& Consent() const { return consent; }
    double FirstGameSeconds() const { return history.firstGamePlayed; }
    double SessionSeconds() const;

    // The SDK's clocks and pacing: with nothing under way (Idle), what the SDK carries from one
    // moment to the next besides its files. A replay that starts between two levels sets it.
    struct Pacing {
        bool started = false;
        double sessionStart = 0.0;
        double now = 0.0;
        std::optional<double> lastInterstitialAt;  // game seconds
        double videoReadyAt = 0.0;
        std::optional<int> currentLevel;
        double firstGamePlayed = 0.0;  // counted in memory until the first game is over
        std::optional<double> lastPlaySeconds;
        bool levelEnded = false;
    };
    // No screen up, no request waiting, no outcome still to deliver.
    bool Idle() const;
    Pacing GetPacing() const;
    void SetPacing(const Pacing& pacing);
    std::optional<SdkScreen> Showing() const { return showing; }
    SdkHost& Host() { return *host; }

private:
    struct DelayedInterstitial {
        double dueAt;  // session seconds
        SdkTicket ticket;
        bool forced;
    };

    PlayMoment Moment() const;
    // Adds the play time since the last moment to the first game's, saving when it ends.
    void CountPlay(const PlayMoment& moment);
    void TryShowInterstitial(SdkTicket ticket, bool forced);
    void ShowCard(SdkTicket ticket, double gameSeconds);
    // Marks the screen as up and returns the number its close must carry.
    std::uint64_t Present(SdkScreen screen, SdkTicket ticket);
    // False for a close that does not belong to the screen that is up (late, twice).
    bool Dismiss(std::uint64_t serial, SdkScreen screen);
    void WriteEvent(const char* event, bool withOutcome, bool completed, int score);

    Config config;
    ConsentFile consentFile;
    PlayerFile playerFile;
    MomentSource momentSource;
    SdkEventLog events;
    ConsentChoices consent;
    SdkCompletions completions;

    bool started = false;
    double sessionStart = 0.0;
    double now = 0.0;
    AdvertPolicy::History history;          // game seconds
    std::optional<double> lastPlaySeconds;  // the last moment's, for the first game's count
    bool levelEnded = false;                // a level end was reported, no start since
    // A request from the upgrade area held until the truck stops there.
    std::optional<SdkTicket> waiting;
    double videoReadyAt = 0.0;                 // session seconds
    std::vector<DelayedInterstitial> delayed;

    std::optional<SdkScreen> showing;
    std::uint64_t screenSerial = 0;
    SdkTicket screenTicket;
    std::optional<int> currentLevel;

    // Last, so it is destroyed first: its pending closes point into this object.
    std::unique_ptr<SdkHost> host;
};

}  // namespace scoop
