// The first level as it opens on the phones and tablets the game is played on, notch and home
// indicator included: the tutorial's hint lies clear of the drag pad's prompt and of the truck,
// the HUD stays inside the safe area, and no inset changes anything when there is none.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBounds.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "tests/support/TempDir.h"

namespace scoop {
namespace {

struct Box {
    Vec2 lo{1e9f};
    Vec2 hi{-1e9f};
    void Add(Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};

// A viewport in CSS pixels at a device pixel ratio, with the insets the browser reports.
struct Viewport {
    const char* name;
    int width, height;
    float ratio;
    ScreenInsets insets;
};

// The browser tests' viewports; the landscape phone as the portrait frame it would get.
const Viewport kViewports[] = {
    {"375x667@2", 375, 667, 2.0f, {}},   {"390x844@3 notch", 390, 844, 3.0f, {47, 0, 34, 0}},
    {"412x915@2.6", 412, 915, 2.6f, {}}, {"844x390@3 frame", 292, 390, 3.0f, {0, 0, 21, 0}},
    {"820x1180@2", 820, 1180, 2.0f, {}}, {"desktop window", 540, 960, 1.0f, {}},
};

class ScreenPlacement : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineComponents();
        RegisterGameComponents();
    }
    void SetUp() override { Paths::SetPersistentDataPath(data.Path()); }
    void TearDown() override {
        engine.reset();
        Screen::width = 1080;
        Screen::height = 1920;
        Screen::safeInsets = {};
        Paths::ResetPersistentDataPath();
    }
    // Level 1 from a fresh save (the tutorial's first hint up) on this viewport.
    void Open(const Viewport& v) {
        Screen::width = static_cast<int>(static_cast<float>(v.width) * v.ratio);
        Screen::height = static_cast<int>(static_cast<float>(v.height) * v.ratio);
        const ScreenInsets& in = v.insets;
        Screen::safeInsets = {in.top * v.ratio, in.right * v.ratio, in.bottom * v.ratio, in.left * v.ratio};
        engine =
            std::make_unique<Engine>(Engine::Options{std::filesystem::path(SCOOP_SOURCE_DIR) / "content"});
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
        for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60.0f);
    }
    const UiRect* Rect(const char* path) const {
        const Node* n = engine->ActiveScene()->FindPath(path);
        return n ? n->GetComponent<UiRect>() : nullptr;
    }
    static Box Of(const UiRect& r) { return {r.screenMin, r.screenMax}; }
    // The truck's parts as the camera sees them: every shown unit primitive's corners.
    Box TruckOnScreen() const {
        Box box;
        const Node* truck = GameController::instance->Player.Get();
        for (const MeshRenderer* m : truck->GetComponentsInChildren<MeshRenderer>()) {
            const Node* n = m->GetNode();
            if (!n->ActiveInHierarchy()) continue;
            for (int c = 0; c < 8; ++c) {
                const Vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
                const Vec3 s = Camera::main->WorldToScreenPoint(n->TransformPoint(corner));
                box.Add(Vec2(s.x, s.y));
            }
        }
        return box;
    }

    test::TempDir data{"screen-placement"};
    std::unique_ptr<Engine> engine;
};

TEST_F(ScreenPlacement, TheFirstHintLiesClearOfThePadsPromptAndTheTruckOnEveryScreen) {
    for (const Viewport& v : kViewports) {
        SCOPED_TRACE(v.name);
        Open(v);
        const UiRect* hint = Rect("Tutorial/FirstHint/Panel/Box");
        // The pad's first prompt: its ring, the knob in it.
        const UiRect* knob = Rect("HUD/DragPad/Joystick");
        ASSERT_TRUE(hint && knob);
        ASSERT_TRUE(hint->GetNode()->ActiveInHierarchy());
        const Box truck = TruckOnScreen();
        ASSERT_LT(truck.lo.y, truck.hi.y);
        EXPECT_FALSE(Of(*hint).Overlaps(Of(*knob)))
            << "hint " << hint->screenMin.y << ".." << hint->screenMax.y << ", prompt up to "
            << knob->screenMax.y;
        EXPECT_FALSE(Of(*hint).Overlaps(truck))
            << "hint up to " << hint->screenMax.y << ", truck from " << truck.lo.y;
        // Its text fits the screen's width.
        EXPECT_GE(hint->screenMin.x, 0.0f);
        EXPECT_LE(hint->screenMax.x, static_cast<float>(Screen::width));
    }
}

TEST_F(ScreenPlacement, TheHudStaysInsideTheSafeAreaAndTheViewFillsTheScreen) {
    for (const Viewport& v : kViewports) {
        SCOPED_TRACE(v.name);
        Open(v);
        Vec2 lo, hi;
        ASSERT_TRUE(UiBounds::Visible(*engine->ActiveScene(), lo, hi));
        const ScreenInsets& in = Screen::safeInsets;
        EXPECT_GE(lo.x, in.left - 0.5f);
        EXPECT_GE(lo.y, in.bottom - 0.5f);
        EXPECT_LE(hi.x, static_cast<float>(Screen::width) - in.right + 0.5f);
        EXPECT_LE(hi.y, static_cast<float>(Screen::height) - in.top + 0.5f);
        // The top bar stands right under the notch, the camera still sees the whole screen.
        const UiRect* bar = Rect("HUD/TopBar");
        EXPECT_NEAR(bar->screenMax.y, static_cast<float>(Screen::height) - in.top, 0.5f);
        EXPECT_NEAR(Camera::main->Aspect(),
                    static_cast<float>(Screen::width) / static_cast<float>(Screen::height), 1e-4f);
    }
}

}  // namespace
}  // namespace scoop
