// The window as a phone's screen: with insets given (as --safe-area gives them) the top bar
// stands under them while the 3D view still fills the window, and with none nothing moves; a
// press on the pad shows the finger's ring and knob, which fade after the release.
#include <SDL.h>

#include <set>

#include "GameWindowFixture.h"
#include "driving/TouchPadRing.h"
#include "engine/core/Paths.h"
#include "engine/ui/UiBounds.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop::test {
namespace {

class ScreenEdgesWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(data.Path());
        RegisterGameComponents();
        realGame = true;
        GameWindowTest::SetUp();
        if (IsSkipped()) return;
        // Past the tutorial: the level as it is played from then on.
        GameData passed;
        passed.isTutorialPasses = true;
        ASSERT_TRUE(SaveSystem::Save(passed));
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
        RunFrames(5);
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        Screen::safeInsets = {};
        Paths::ResetPersistentDataPath();
    }
    UiRect* Rect(const char* path) const {
        Node* n = engine->ActiveScene()->FindPath(path);
        return n ? n->GetComponent<UiRect>() : nullptr;
    }
    // Engine pixels per window point (the drawable may be larger than the window).
    Vec2 PerPoint() const { return Vec2(size) / Vec2(game->Window().WindowSize()); }

    TempDir data{"screen-edges-window"};
};

TEST_F(ScreenEdgesWindowTest, WithInsetsTheHudStandsInsideThemAndTheViewStillFillsTheWindow) {
    UiRect* bar = Rect("HUD/TopBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->screenMax.y, static_cast<float>(size.y), 0.5f) << "no insets, no change";

    game->SetSafeArea({60.0f, 0.0f, 40.0f, 0.0f});
    RunFrames(3);
    const Vec2 k = PerPoint();
    EXPECT_NEAR(bar->screenMax.y, static_cast<float>(size.y) - 60.0f * k.y, 0.5f);
    Vec2 lo, hi;
    ASSERT_TRUE(UiBounds::Visible(*engine->ActiveScene(), lo, hi));
    EXPECT_GE(lo.y, 40.0f * k.y - 0.5f);
    EXPECT_LE(hi.y, static_cast<float>(size.y) - 60.0f * k.y + 0.5f);
    Shot("safe-area-window");
    // The strip under the notch still shows the town, not a bar of one colour.
    std::set<int> colours;
    for (float y = static_cast<float>(size.y) - 4.0f; y > static_cast<float>(size.y) - 60.0f * k.y; y -= 8.0f) {
        for (int x = 0; x < size.x; x += 4) {
            const Rgb c = At(static_cast<float>(x), y);
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    }
    EXPECT_GT(colours.size(), 3u);

    game->SetSafeArea({});
    RunFrames(2);
    EXPECT_NEAR(bar->screenMax.y, static_cast<float>(size.y), 0.5f);
}

TEST_F(ScreenEdgesWindowTest, APressShowsTheRingUnderItAndTheKnobTowardsTheFingerUntilItFades) {
    const glm::ivec2 win = game->Window().WindowSize();
    const int x = win.x / 4, y = win.y * 3 / 4;
    const Vec2 k = PerPoint();
    const Vec2 press(static_cast<float>(x) * k.x, static_cast<float>(size.y) - static_cast<float>(y) * k.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    RunFrames(2);
    PushMouse(SDL_MOUSEMOTION, x + 60, y - 40);
    RunFrames(3);
    const UiRect* ring = Rect("HUD/DragPad/Finger");
    const UiRect* knob = Rect("HUD/DragPad/Finger/Knob");
    ASSERT_TRUE(ring && knob);
    ASSERT_TRUE(ring->GetNode()->ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(ring->ScreenCenter(), press), 0.0f, 1.5f);
    // The knob leans the finger's way: right and up, as far as the ring lets it.
    const Vec2 lean = knob->ScreenCenter() - ring->ScreenCenter();
    EXPECT_GT(lean.x, 0.0f);
    EXPECT_GT(lean.y, 0.0f);
    EXPECT_NEAR(lean.x / lean.y, 1.5f * k.x / k.y, 0.05f);
    // The ring's white is drawn on its rim, left of the press point.
    const float radius = 0.5f * (ring->screenMax.x - ring->screenMin.x);
    const Rgb rim = At(press.x - radius * 0.9f, press.y);
    EXPECT_GT(std::min({rim.r, rim.g, rim.b}), 170) << rim.r << "," << rim.g << "," << rim.b;
    Shot("pad-ring");

    PushMouse(SDL_MOUSEBUTTONUP, x + 60, y - 40);
    RunFrames(30);
    EXPECT_FALSE(ring->GetNode()->ActiveSelf()) << "gone half a second after the release";
}

}  // namespace
}  // namespace scoop::test
