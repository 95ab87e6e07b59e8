// The windowed game on the first real level, set up as `scoop --level 0` sets it up: what the
// player sees of the town, the HUD and the truck, and a drag on the pad that drives the truck.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "GameWindowFixture.h"
#include "engine/core/Paths.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "tests/support/TempDir.h"

namespace scoop::test {
namespace {

// The colour's share of each channel: the same for a lit and a shaded face of one material.
Vec3 Chroma(Rgb c) {
    const float sum = static_cast<float>(std::max(1, c.r + c.g + c.b));
    return Vec3(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)) / sum;
}

class LevelWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(data.Path());
        RegisterGameComponents();
        realGame = true;
        GameWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        Paths::ResetPersistentDataPath();
    }

    Node* Truck() const {
        GameController* gc = GameController::instance.Get();
        return gc ? gc->Player.Get() : nullptr;
    }
    // The truck's cab, the part whose colour says "truck".
    Node* Cab() const {
        Node* truck = Truck();
        if (!truck) return nullptr;
        for (MeshRenderer* r : engine->ActiveScene()->FindComponents<MeshRenderer>()) {
            Node* n = r->GetNode();
            if (n->name != "Body" || !n->ActiveInHierarchy()) continue;
            for (Node* p = n->Parent(); p; p = p->Parent()) {
                if (p == truck) return n;
            }
        }
        return nullptr;
    }
    UiRect* Rect(const char* path) const {
        Node* n = engine->ActiveScene()->FindPath(path);
        return n ? n->GetComponent<UiRect>() : nullptr;
    }
    // Pixels in the rectangle whose colour's channel shares lie near the given colour's.
    int CountChromaNear(Vec2 lo, Vec2 hi, Vec4 colour, float tolerance) const {
        const Vec3 want = Chroma(ToRgb(colour));
        int n = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                const Rgb c = At(static_cast<float>(x), static_cast<float>(y));
                if (c.r + c.g + c.b > 60 && glm::length(Chroma(c) - want) < tolerance) ++n;
            }
        }
        return n;
    }

    TempDir data{"level-window"};
};

TEST_F(LevelWindowTest, TheFirstLevelShowsTheTownTheHudMoneyAndTheTruckInTheMiddle) {
    RunFrames(30);
    ASSERT_NE(Truck(), nullptr);
    const GameController& gc = *GameController::instance.Get();

    // Not blank: the town fills the window (land past the fence, no sky) in several colours.
    const Rgb sky = ToRgb(Camera::main->backgroundColor);
    EXPECT_LT(CountNear({0, 0}, Vec2(size), sky, 30), size.x * size.y / 20);
    int grey = 0, green = 0, bright = 0;
    for (int y = 0; y < size.y; y += 4) {
        for (int x = 0; x < size.x; x += 4) {
            const Rgb c = At(static_cast<float>(x), static_cast<float>(y));
            grey += std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 60 && c.r < 200;
            green += c.g > c.r + 40 && c.g > c.b + 40;
            bright += c.r + c.g + c.b > 600;
        }
    }
    EXPECT_GT(grey, 500) << "roads";
    EXPECT_GT(green, 500) << "grass";
    EXPECT_GT(bright, 20) << "lane marks and the HUD's text";

    // The money label reads the controller's money, drawn in white where its rectangle is and
    // not in the same-sized place just below the money holder.
    UiRect* label = Rect("HUD/TopBar/MoneyHolder/MoneyText");
    UiRect* holder = Rect("HUD/TopBar/MoneyHolder");
    ASSERT_TRUE(label && holder);
    EXPECT_EQ(label->GetComponent<UiText>()->text, std::to_string(gc.money));
    const Rgb white = ToRgb(label->GetComponent<UiText>()->color);
    EXPECT_GT(label->screenMin.y, size.y * 0.8f) << "the money sits at the top";
    const int inside = CountNear(label->screenMin, label->screenMax, white, 60);
    const Vec2 down(0.0f, holder->screenMax.y - holder->screenMin.y + 20.0f);
    const int below = CountNear(label->screenMin - down, label->screenMax - down, white, 60);
    EXPECT_GT(inside, 150);
    EXPECT_LT(below * 10, inside) << "inside " << inside << ", below " << below;

    // The truck is near the middle of the screen, and its cab's colour is where the cab is.
    const Vec3 truck = Camera::main->WorldToScreenPoint(Truck()->Position());
    EXPECT_GT(truck.z, 0.0f);
    EXPECT_NEAR(truck.x, size.x * 0.5f, size.x * 0.2f);
    EXPECT_NEAR(truck.y, size.y * 0.5f, size.y * 0.2f);
    Node* cab = Cab();
    ASSERT_NE(cab, nullptr);
    const Vec4 cabColour = cab->GetComponent<MeshRenderer>()->SharedMaterial()->color;
    const Vec3 c = Camera::main->WorldToScreenPoint(cab->Position());
    const Vec2 r(12.0f);
    const Vec2 at(c.x, c.y);
    EXPECT_GT(CountChromaNear(at - r, at + r, cabColour, 0.06f), 24 * 24 / 2) << "no cab colour at " << c.x << ", " << c.y;
    // The same colour is not everywhere: the grey crossing around the truck.
    const Vec2 aside(size.x * 0.25f, 0.0f);
    EXPECT_LT(CountChromaNear(at - r + aside, at + r + aside, cabColour, 0.06f), 24 * 24 / 10);
}

TEST_F(LevelWindowTest, DraggingOnThePadThroughSdlsQueueDrivesTheTruck) {
    RunFrames(10);
    ASSERT_NE(Truck(), nullptr);
    const Vec3 before = Truck()->Position();
    UiRect* pad = Rect("HUD/DragPad");
    ASSERT_NE(pad, nullptr);
    // Engine pixels (y up) to window coordinates (y down); the window and its drawing agree.
    const glm::ivec2 win = game->Window().WindowSize();
    const Vec2 press = pad->ScreenCenter();
    const int x = static_cast<int>(press.x * static_cast<float>(win.x) / static_cast<float>(size.x));
    const int y = win.y - static_cast<int>(press.y * static_cast<float>(win.y) / static_cast<float>(size.y));

    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    RunFrames(1);
    // Up the screen: the camera looks along +z, so the truck heads that way.
    for (int i = 1; i <= 5; ++i) {
        PushMouse(SDL_MOUSEMOTION, x, y - 20 * i);
        RunFrames(1);
    }
    RunFrames(60);
    const Vec3 held = Truck()->Position();
    PushMouse(SDL_MOUSEBUTTONUP, x, y - 100);
    RunFrames(60);
    const Vec3 after = Truck()->Position();

    EXPECT_GT(held.z - before.z, 2.0f) << "from " << before.z << " to " << held.z;
    EXPECT_LT(std::abs(held.x - before.x), held.z - before.z);
    // Let go, the truck stops soon after (it may roll a little).
    EXPECT_LT(glm::length(after - held), 0.5f * glm::length(held - before));
}

}  // namespace
}  // namespace scoop::test
