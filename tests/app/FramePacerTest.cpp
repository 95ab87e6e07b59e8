// The browser's frame cap: an even 60 frames a second on screens of 60 Hz and faster, every
// callback on slower ones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/FramePacer.h"

namespace scoop::test {
namespace {

struct Screen {
    double hz;
    double jitterMs;  // callbacks come this much early or late, in turn
    double fps;       // frames a second the game should run
};

TEST(FramePacerTest, RunsAtTheTargetOrTheScreensRateWhicheverIsLower) {
    const std::vector<Screen> screens = {
        {60, 0.0, 60}, {60, 0.9, 60}, {75, 0.0, 60}, {75, 0.9, 60}, {90, 0.0, 60}, {90, 0.9, 60},
        {120, 0.0, 60}, {120, 0.9, 60}, {144, 0.5, 60}, {240, 0.3, 60}, {50, 0.5, 50}, {30, 0.5, 30},
    };
    for (const Screen& s : screens) {
        FramePacer pacer;
        const double vsync = 1000.0 / s.hz;
        int frames = 0;
        double longestGap = 0.0, lastRun = -1.0;
        const int callbacks = static_cast<int>(10.0 * s.hz);
        for (int i = 0; i < callbacks; ++i) {
            const double t = i * vsync + (i % 2 ? s.jitterMs : -s.jitterMs);
            if (!pacer.ShouldRun(t, 60)) continue;
            ++frames;
            if (lastRun >= 0.0) longestGap = std::max(longestGap, t - lastRun);
            lastRun = t;
        }
        EXPECT_NEAR(frames / 10.0, s.fps, 0.5) << s.hz << " Hz";
        // Frames are never further apart than the fewest vsyncs that cover a frame's period.
        const double vsyncs = std::ceil(1000.0 / 60.0 / vsync - 1e-9);
        EXPECT_LE(longestGap, vsyncs * vsync + 2.0 * s.jitterMs + 0.01) << s.hz << " Hz";
    }
}

TEST(FramePacerTest, AfterALongFrameTheScheduleStartsAfreshInsteadOfCatchingUp) {
    FramePacer pacer;
    double t = 0.0;
    for (int i = 0; i < 10; ++i, t += 1000.0 / 120.0) pacer.ShouldRun(t, 60);
    t += 500.0;  // the page was hidden
    EXPECT_TRUE(pacer.ShouldRun(t, 60));
    EXPECT_FALSE(pacer.ShouldRun(t + 1000.0 / 120.0, 60)) << "one frame, not a burst to catch up";
    EXPECT_TRUE(pacer.ShouldRun(t + 2000.0 / 120.0, 60));
}

}  // namespace
}  // namespace scoop::test
