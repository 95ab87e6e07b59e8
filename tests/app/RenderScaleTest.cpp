// The 3D scene's resolution: within its pixel budget, stepping down while frames run long and
// back up once they no longer do.
#include <gtest/gtest.h>

#include <vector>

#include "app/RenderScale.h"

namespace scoop::test {
namespace {

TEST(RenderScaleTest, TheBudgetLimitsPixelsPerPointAndPixelsInAll) {
    struct Case {
        RenderScale::Budget budget;
        glm::ivec2 pixels, points;
        float scale;
    };
    const std::vector<Case> cases = {
        {{2.0f, 2.0e6}, {1170, 2532}, {390, 844}, 2.0f / 3.0f},  // a phone at three pixels a point
        {{2.0f, 2.0e6}, {780, 1688}, {390, 844}, 1.0f},          // two pixels a point: all of them
        {{2.0f, 2.0e6}, {1440, 3200}, {360, 800}, 0.5f},         // four a point
        {{0.0f, 2.0e6}, {2000, 4000}, {2000, 4000}, 0.5f},       // 8 Mpx on a desktop
        {{0.0f, 0.0}, {3840, 2160}, {1920, 1080}, 1.0f},         // no budget
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RenderScale::Within(c.budget, c.pixels, c.points), c.scale, 1e-6) << c.pixels.x;
    }
    EXPECT_EQ(RenderScale::SceneSize({1170, 2532}, 2.0f / 3.0f), glm::ivec2(780, 1688));
    EXPECT_EQ(RenderScale::SceneSize({1170, 2532}, 1.0f), glm::ivec2(1170, 2532));
    EXPECT_EQ(RenderScale::SceneSize({3, 3}, 0.01f), glm::ivec2(1, 1));
}

// Feeds frames at one interval until the step stops moving or `frames` have gone.
int Feed(RenderScale& s, double intervalMs, int frames) {
    for (int i = 0; i < frames; ++i) s.Observe(intervalMs, 1000.0 / 60.0);
    return s.Step();
}

TEST(RenderScaleTest, LongFramesStepDownCalmOnesBackUp) {
    RenderScale s;
    EXPECT_EQ(Feed(s, 16.7, 600), 0) << "frames on time keep the full budget";
    EXPECT_EQ(Feed(s, 33.3, RenderScale::kWindow), 1);
    EXPECT_EQ(Feed(s, 33.3, 20 * RenderScale::kWindow), static_cast<int>(RenderScale::kSteps.size()) - 1)
        << "down to the last step and no further";
    EXPECT_FLOAT_EQ(s.Factor(), RenderScale::kSteps.back());
    EXPECT_EQ(Feed(s, 16.7, 3 * RenderScale::kWindow), static_cast<int>(RenderScale::kSteps.size()) - 1)
        << "not back up at the first calm moment";
    EXPECT_EQ(Feed(s, 16.7, 2 * RenderScale::kWindow), static_cast<int>(RenderScale::kSteps.size()) - 2);
    // A 90 Hz screen at 60 frames a second alternates one and two vsyncs: on time.
    RenderScale alternating;
    for (int i = 0; i < 600; ++i) alternating.Observe(i % 2 ? 22.2 : 11.1, 1000.0 / 60.0);
    EXPECT_EQ(alternating.Step(), 0);
    // Hidden pages and paused games leave long gaps that are no slow frames.
    RenderScale paused;
    EXPECT_EQ(Feed(paused, 1000.0, 600), 0);
}

TEST(RenderScaleTest, AStepUpThatCannotBeHeldWaitsLongerNextTime) {
    RenderScale s;
    Feed(s, 33.3, RenderScale::kWindow);
    ASSERT_EQ(s.Step(), 1);
    int calm = 0;
    while (s.Step() == 1 && calm < 100 * RenderScale::kWindow) calm += RenderScale::kWindow, Feed(s, 16.7, RenderScale::kWindow);
    ASSERT_EQ(s.Step(), 0);
    Feed(s, 33.3, RenderScale::kWindow);  // too much at once: down again
    ASSERT_EQ(s.Step(), 1);
    int calmAgain = 0;
    while (s.Step() == 1 && calmAgain < 100 * RenderScale::kWindow) calmAgain += RenderScale::kWindow, Feed(s, 16.7, RenderScale::kWindow);
    EXPECT_EQ(calmAgain, 2 * calm);
}

}  // namespace
}  // namespace scoop::test
