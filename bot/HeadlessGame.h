#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace scoop {

class AudioBackend;
class Engine;
class HeadlessRunner;
class HeadlessSdkHost;
class OfflineSdk;
class PlayMomentReader;
class PlayTrace;
class PlayerBot;
class PublisherSdk;
class Recorder;

// The real game loop without window or audio device: the engine and game components, the
// offline publisher SDK with its headless host, the silent audio backend, a fixed frame time,
// and optionally the player bot on the controls. Used by `scoop --headless` and by the
// end-to-end tests. The persistent data directory must be set before Start.
class HeadlessGame {
public:
    struct Options {
        std::filesystem::path contentDir;
        // Opens this scene the way the world map does: the save's level and scene index
        // become it before the scene loads. Without it the saved scene opens.
        std::optional<int> level;
        bool bot = false;
        uint64_t seed = 1;
        // A time series of the run for reports (PlayTrace); none when empty.
        std::string tracePath;
        // Simulated seconds between its rows.
        double traceEvery = 1.0;
        // Ends the run once the whole game is played: every level unlocked and cleared to two
        // stars or more.
        bool untilCleared = false;
        // Records the run (begun by the caller, finished by it after Run); it outlives the game's run.
        Recorder* recorder = nullptr;
        // The bot's hand: 0 a machine's, else the seed of a human's noise (BotFinger::SetJitter).
        uint64_t jitter = 0;
        // The bot looks at the settings once, this many seconds in (SettingsPlay); 0 never.
        double botSettingsAt = 0.0;
    };

    explicit HeadlessGame(Options options);
    // Puts back the SDK and audio backend it replaced.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool Start(std::string& error);
    // Runs `frames` frames, or until `stop` holds after a frame; true when `stop` ended it.
    bool Run(int64_t frames, const std::function<bool()>& stop = {});

    // One line of JSON: simulatedSeconds, frames, scene (the one it ended on), levelsPlayed
    // (scenes opened in this run, the first included), money, stars, progress, piecesCollected,
    // notesCredited, upgradesBought, truck, clawBought, clawRemaining, piecesByClaw, the chests
    // and rewards the bot met (chestsSeen, chestsOpened, chestRewards, chestMoney, freeRewards,
    // freeMoney), interstitials (those shown: "upgradeArea" with the truck stopped in it,
    // "levelEnd" in the frame a level was left, "elsewhere"), savesWritten, meanFrameMs,
    // worstFrameMs.
    nlohmann::json Summary() const;

    Engine& GetEngine() { return *engine; }
    PlayerBot* Bot() { return bot.get(); }
    double SimulatedSeconds() const;
    // Every level unlocked and cleared to two stars or more.
    bool GameCleared() const;

private:
    Options options;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<PlayerBot> bot;
    std::unique_ptr<PlayTrace> trace;
    std::unique_ptr<PublisherSdk> previousSdk;
    std::unique_ptr<PlayMomentReader> moments;
    HeadlessSdkHost* sdkHost = nullptr;  // owned by the SDK
    // Interstitials shown, by where the game stood when one came up.
    void CountInterstitials();
    struct Interstitials {
        int upgradeArea = 0, levelEnd = 0, elsewhere = 0;
    } interstitials;
    int interstitialsSeen = 0;
    int levelsAtFrameStart = 0;
    bool truckWasAt = false;
    float truckX = 0.0f, truckZ = 0.0f;
    std::unique_ptr<AudioBackend> previousAudio;
    bool replaced = false;
    int64_t savesAtStart = 0;
    int levelsPlayed = 0;
};

}  // namespace scoop
