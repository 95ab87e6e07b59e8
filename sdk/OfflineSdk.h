#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/ConsentChoices.h"
#include "sdk/ConsentFile.h"
#include "sdk/PublisherSdk.h"
#include "sdk/SdkCompletions.h"
#include "sdk/SdkEventLog.h"
#include "sdk/SdkHost.h"

namespace scoop {

// A publisher SDK that behaves like a networked one with a full ad inventory, without a network:
// - Interstitials are paced: none in the first firstInterstitialAfter seconds of the session, then
//   at most one per interstitialInterval (counted from when the last one was shown). A request
//   inside those times, or while any SDK screen is up, shows nothing.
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
        double firstInterstitialAfter = 30.0;
        double interstitialInterval = 60.0;
        double videoLoadSeconds = 2.0;
        // Unix time in milliseconds for the events' timestamps; the system clock when empty.
        std::function<std::int64_t()> wallClockMs;
    };

    static constexpr const char* eventsFileName = "sdk-events.jsonl";
    static constexpr const char* consentFileName = "sdk-consent.json";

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

    const ConsentChoices& Consent() const { return consent; }
    double SessionSeconds() const;

    // The SDK's clocks and pacing: with nothing under way (Idle), what the SDK carries from one
    // moment to the next besides its files. A replay that starts between two levels sets it.
    struct Pacing {
        bool started = false;
        double sessionStart = 0.0;
        double now = 0.0;
        std::optional<double> lastInterstitialAt;
        double videoReadyAt = 0.0;
        std::optional<int> currentLevel;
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

    bool CanShowInterstitial(bool forced) const;
    void TryShowInterstitial(SdkTicket ticket, bool forced);
    // Marks the screen as up and returns the number its close must carry.
    std::uint64_t Present(SdkScreen screen, SdkTicket ticket);
    // False for a close that does not belong to the screen that is up (late, twice).
    bool Dismiss(std::uint64_t serial, SdkScreen screen);
    void WriteEvent(const char* event, bool withOutcome, bool completed, int score);

    Config config;
    ConsentFile consentFile;
    SdkEventLog events;
    ConsentChoices consent;
    SdkCompletions completions;

    bool started = false;
    double sessionStart = 0.0;
    double now = 0.0;
    std::optional<double> lastInterstitialAt;  // session seconds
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
