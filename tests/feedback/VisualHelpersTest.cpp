// The texture scroller, the frame-rate readout, the self-removing canvas, the panel toggle and
// the start screen's launch gate, stepped frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiElements.h"
#include "feedback/FullCanvaController.h"
#include "feedback/LaunchScreen.h"
#include "feedback/MiniUiController.h"
#include "feedback/UVMover.h"
#include "feedback/showFPS.h"
#include "state/GameComponents.h"

namespace scoop::enginetest {
namespace {

class VisualHelpersTest : public EngineTest {
protected:
    // The base set-up runs first, and the game components are registered before a test builds its
    // scene.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameComponents();
    }
    // Gives the belt a material of its own and sets the speed before the first frame. The returned
    // pointer belongs to the adopted scene.
    UVMover* Mover(float speed) {
        UVMover* mover = nullptr;
        Adopt([&](Scene& s) {
            Node* belt = s.CreateNode("Belt");
            belt->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>());
            mover = belt->AddComponent<UVMover>();
            mover->move_speed = speed;
        });
        return mover;
    }
    // Reads through the mover's own renderer reference, so callers run at least one Step first.
    static Vec2 Offset(UVMover* m) { return m->rend->GetMaterial().GetTextureOffset("_MainTex"); }
};

TEST_F(VisualHelpersTest, TheDefaultSpeedScrollsThreeTenthsOnEachAxisASecond) {
    UVMover* mover = Mover(0.3f);
    Step();
    ASSERT_TRUE(mover->rend);
    // The offset follows the time since start, so the test measures the change from a baseline.
    // Sixty steps make one second, which at speed 0.3 adds 0.3.
    const Vec2 first = Offset(mover);
    Step(60);
    const Vec2 moved = Offset(mover) - first;
    EXPECT_NEAR(moved.x, 0.3f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.3f, 1e-4f);
    // The offset is total time times speed and not a running sum, so it must match the clock
    // directly.
    EXPECT_FLOAT_EQ(mover->offset_X, Time::TimeSinceStart() * 0.3f);
    EXPECT_EQ(mover->offset_X, mover->offset_Y);
}

TEST_F(VisualHelpersTest, ASpeedOfZeroHoldsTheTextureAndANegativeOneScrollsBack) {
    UVMover* still = Mover(0.0f);
    Step(30);
    EXPECT_EQ(Offset(still), Vec2(0.0f));
    UVMover* back = Mover(-0.5f);
    Step(2);
    const Vec2 a = Offset(back);
    Step(60);
    const Vec2 b = Offset(back);
    EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.y));
    EXPECT_NEAR(b.x - a.x, -0.5f, 1e-4f);
}

TEST_F(VisualHelpersTest, PingPongOfMinusSpeedIsTheSpeed) {
    // A ping-pong of length s repeats every 2s, so -s falls on the same point as s, the peak. For
    // 0.3, -0.3 + 0.6 = 0.3.
    for (float s : {0.01f, 0.3f, 1.0f, 7.5f}) EXPECT_FLOAT_EQ(UVMover::PingPong(-s, s), s) << s;
}

TEST_F(VisualHelpersTest, TheFirstFrameRateReadingIsTenTimesTheRateAndSettles) {
    UiText* label = nullptr;
    showFPS* fps = nullptr;
    Adopt([&](Scene& s) {
        Node* n = s.CreateNode("FPS");
        label = n->AddComponent<UiText>();
        // A marker that no reading would produce, so the test can tell whether the label was
        // written.
        label->text = "-";
        fps = n->AddComponent<showFPS>();
        fps->fpsText = label;
    });
    // A zero-length frame leaves the average at 0: no rate to show yet.
    Step(1, 0.0f);
    EXPECT_EQ(label->text, "-");
    Step(1, 1.0f / 50.0f);
    // An average that starts at 0 and takes in a tenth of the 0.02 s frame stands at 0.002 s, and
    // 1 / 0.002 is 500.
    EXPECT_EQ(label->text, "500");
    Step(120, 1.0f / 50.0f);
    // ceil of a rate approached from above: 50, or 51 while the average is a hair short.
    EXPECT_NEAR(std::stoi(label->text), 50, 1);
}

TEST_F(VisualHelpersTest, ActiveTwiceLeavesThePanelAsItWasAndDestroyRemovesTheCanvas) {
    MiniUiController* toggle = nullptr;
    FullCanvaController* canvas = nullptr;
    Node* panel = nullptr;
    Adopt([&](Scene& s) {
        panel = s.CreateNode("Panel");
        // Starts hidden, so the first Active call has to show the panel and the second has to hide
        // it again.
        panel->SetActive(false);
        toggle = s.CreateNode("Control")->AddComponent<MiniUiController>();
        toggle->TaskPanel = panel;
        Node* full = s.CreateNode("Start");
        s.CreateNode("Title", full);
        canvas = full->AddComponent<FullCanvaController>();
    });
    Step();
    toggle->Active();
    EXPECT_TRUE(panel->ActiveSelf());
    toggle->Active();
    EXPECT_FALSE(panel->ActiveSelf());
    // The reference is taken before Destroy because it turns false once the node is gone, which a
    // plain pointer could not report.
    Ref<Node> full = canvas->GetNode();
    canvas->Destroy();
    Step();
    EXPECT_FALSE(full);
}

TEST_F(VisualHelpersTest, TheStartScreenShowsOnlyInTheSceneThatOpensTheGame) {
    // Builds a scene with its own start screen, runs one frame and returns a reference that is
    // true only if the node survived.
    auto scene = [&] {
        Ref<Node> start;
        Adopt([&](Scene& s) {
            Node* n = s.CreateNode("StartScreen");
            n->AddComponent<LaunchScreen>();
            start = n;
        });
        Step();
        return start;
    };
    // The flag is static and outlives scenes, so the test sets it itself. The first screen uses it
    // up, and the second scene then finds it false and loses its screen.
    LaunchScreen::pending = true;
    EXPECT_TRUE(scene()) << "the launch shows it";
    EXPECT_FALSE(LaunchScreen::pending);
    EXPECT_FALSE(scene()) << "a later scene removes its own";
}

}  // namespace
}  // namespace scoop::enginetest
