/*
 * Steps the engine with a constant simulated frame time and measures what each step really costs.
 */
#include "engine/runtime/HeadlessRunner.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"

namespace scoop {

HeadlessRunner::HeadlessRunner(Engine& e, float dt) : engine(e), frameTime(dt) {}

void HeadlessRunner::Run(int64_t frames, const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    for (int64_t i = 0; i < frames; ++i) {
        if (beforeFrame) beforeFrame();
        // The clock starts after beforeFrame, so that callback's work is left out of the timings.
        const auto begin = Clock::now();
        engine.Step(frameTime);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        ++stats.frames;
        stats.simulatedSeconds += frameTime;
        totalMs += ms;
        stats.worstMs = std::max(stats.worstMs, ms);
        stats.meanMs = totalMs / static_cast<double>(stats.frames);
        // Asked once the frame is counted, so the stopping frame is in the stats.
        if (stop && stop()) break;
    }
}

}  // namespace scoop
