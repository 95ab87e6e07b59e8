#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace scoop {

class Engine;

// Steps the real frame loop with a fixed frame time and keeps the figures the run's
// one-line summary reports.
class HeadlessRunner {
public:
    struct Stats {
        int64_t frames = 0;
        double simulatedSeconds = 0.0;
        double meanMs = 0.0;
        double worstMs = 0.0;
    };

    explicit HeadlessRunner(Engine& engine, float frameTime = 1.0f / 60.0f);

    // Runs `frames` frames, or until `stop` returns true after a frame.
    void Run(int64_t frames, const std::function<bool()>& stop = {});
    // Called before each frame (the bot queues its pointer events here).
    std::function<void()> beforeFrame;

    const Stats& GetStats() const { return stats; }
    float FrameTime() const { return frameTime; }

private:
    Engine& engine;
    float frameTime;
    Stats stats;
    double totalMs = 0.0;
};

}  // namespace scoop
