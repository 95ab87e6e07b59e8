#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace scoop {

class Engine;
class Scene;

// The figures of a run that the game alone decides, counted the same way while it is recorded
// and while it is replayed: the summary both end with. The names are the headless summary's;
// the bot's own counts, the frame timings and the log lines are not among them (a replay has no
// bot, timings are the machine's, and the platform logs lines of its own, such as a missing
// vibrator).
class RunTally {
public:
    RunTally() = default;
    ~RunTally();
    RunTally(const RunTally&) = delete;
    RunTally& operator=(const RunTally&) = delete;

    // Counts from here: frames, scene starts (on top of the engine's own onSceneStarted), saves.
    void Begin(Engine& engine);
    void Stepped(float frameTime);
    // Stops counting and gives the engine back its onSceneStarted; before the engine goes.
    void End();

    struct Counts {
        int64_t frames = 0;
        double simulatedSeconds = 0.0;
        int levelsPlayed = 0;
        int64_t savesWritten = 0;
    };
    Counts GetCounts() const;
    // Counts on from these (a replay that starts mid-game); after Begin.
    void Resume(const Counts& counts);

    // simulatedSeconds, frames, scene, levelsPlayed, money, stars, progress, tutorial, truck,
    // clawBought, clawRemaining, savesWritten.
    nlohmann::json Summary() const;

private:
    Engine* engine = nullptr;  // between Begin and End
    std::function<void(Scene&)> previousSceneStarted;
    int64_t savesAtBegin = 0;
    int64_t frames = 0;
    double simulatedSeconds = 0.0;
    int levelsPlayed = 0;
};

}  // namespace scoop
