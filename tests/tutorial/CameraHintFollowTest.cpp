#include "engine/math/Math.h"
#include "tests/support/LiveLevelFixture.h"

namespace scoop::tutorialtest {

using test::TutorialTest;

namespace {

constexpr float kStep = 0.02f;

class CameraHintFollowTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The tutorial's own frame logic is left out: each test sets the stage itself.
        hints->SetEnabled(false);
        hintCamera->smoothness = 5.0f;
        hintCamera->rotationSmoothness = 90.0f;
        hintCamera->recyclerCameraPosition = {10, 0, 0};
        hintCamera->recyclerRotation = {90, 0, 0};
        hintCamera->mainCameraPosition = {0, 10, 0};
        hintCamera->mainCameraRotation = {0, 90, 0};
        hintCamera->changeTruckCameraPosition = {0, 0, 10};
        hintCamera->changeTruckCameraRotation = {0, 180, 0};
        hintCamera->worldMapCameraPosition = {-10, 0, 0};
        hintCamera->worldMapCameraRotation = {45, 0, 0};
        follow->SetEnabled(false);
        // One fixed step per frame.
        Frames(1, kStep);
        follow->SetEnabled(true);
        camera->SetPosition(Vec3(0.0f));
        camera->SetRotation(math::Identity);
        pl->canMove = false;
    }
    // Enables the hint camera and counts the fixed steps until it hands the camera back.
    int StepsToHandBack(int limit = 400) {
        hintCamera->SetEnabled(true);
        for (int step = 1; step <= limit; ++step) {
            Frames(1, kStep);
            if (!hintCamera->Enabled()) return step;
            EXPECT_FALSE(follow->Enabled()) << "step " << step;
            EXPECT_FALSE(pl->canMove) << "step " << step;
        }
        return -1;
    }
};

TEST_F(CameraHintFollowTest, EachStageMovesTowardsItsPoseAtItsOwnRates) {
    struct Case {
        int stage;
        Vec3 position;  // after one step from the origin
        float degrees;  // turned in that step
    } cases[] = {
        // Half the position rate (0.5 x 5 x 0.02) and a third of the turn rate (90 / 3 x 0.02).
        {1, {0.5f, 0, 0}, 0.6f},
        {2, {0, 1.0f, 0}, 1.8f},
        {3, {0, 0, 1.0f}, 1.8f},
        // The turn is made at once.
        {4, {-1.0f, 0, 0}, 45.0f},
        // Any other stage only keeps the follow camera off.
        {0, {0, 0, 0}, 0.0f},
        {5, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        camera->SetPosition(Vec3(0.0f));
        camera->SetRotation(math::Identity);
        follow->SetEnabled(true);
        hintCamera->timer = 3.0f;
        hints->currentTask = c.stage;
        hintCamera->SetEnabled(true);
        Frames(1, kStep);
        EXPECT_FALSE(follow->Enabled());
        EXPECT_NEAR(glm::distance(camera->Position(), c.position), 0.0f, 1e-5f);
        EXPECT_NEAR(math::Angle(camera->Rotation(), math::Identity), c.degrees, 1e-3f);
        EXPECT_FLOAT_EQ(hintCamera->timer, c.stage >= 1 && c.stage <= 4 ? 3.0f - kStep : 3.0f);
        hintCamera->SetEnabled(false);
    }
}

TEST_F(CameraHintFollowTest, TheCameraIsHandedBackOnTheFirstStepThatBeginsWithTheTimerAtZero) {
    hints->currentTask = 2;
    // 150 steps of 0.02 s leave a float timer of 3 a hair above zero: one more step takes it
    // below, and the step after hands back.
    EXPECT_EQ(StepsToHandBack(), 152);
    EXPECT_TRUE(follow->Enabled());
    EXPECT_TRUE(pl->canMove);
    EXPECT_FLOAT_EQ(hintCamera->timer, 3.0f);
    // The next flight lasts as long again.
    pl->canMove = false;
    EXPECT_EQ(StepsToHandBack(), 152);
}

TEST_F(CameraHintFollowTest, ANewStageDuringAFlightTurnsToItsPoseForTheTimeLeft) {
    hints->currentTask = 1;
    hintCamera->SetEnabled(true);
    Frames(100, kStep);
    // The tutorial moves on and enables the camera again while it still flies.
    hints->currentTask = 2;
    hintCamera->SetEnabled(true);
    const int rest = StepsToHandBack();
    EXPECT_EQ(100 + rest, 152);
    EXPECT_NEAR(camera->Position().y, 10.0f, 0.1f);
}

TEST_F(CameraHintFollowTest, WithoutAStageTheTimerNeverRunsOut) {
    hints->currentTask = 0;
    EXPECT_EQ(StepsToHandBack(300), -1);
    EXPECT_FLOAT_EQ(hintCamera->timer, 3.0f);
}

}  // namespace
}  // namespace scoop::tutorialtest
