// The windowed game on the third level with the claw truck on offer: the price tag stands over
// the purchase zone, and driving into the zone with the drag pad makes the price on it fall.
#include <SDL.h>

#include <algorithm>

#include "GameWindowFixture.h"
#include "engine/core/Paths.h"
#include "engine/navigation/NavAgent.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop::test {
namespace {

class ClawWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(data.Path());
        RegisterGameComponents();
        realGame = true;
        GameWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameData record;
        record.money = 300;
        record.maxReachedLvl = 3;  // on offer, and past the hint's level
        SaveSystem::Save(record);
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 2, error)) << error;
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        Paths::ResetPersistentDataPath();
    }
    Node* Find(const char* path) const { return engine->ActiveScene()->FindPath(path); }
    // Window coordinates (y down) of an engine pixel (y up).
    glm::ivec2 ToWindow(Vec2 p) const {
        const glm::ivec2 win = game->Window().WindowSize();
        return {static_cast<int>(p.x * static_cast<float>(win.x) / static_cast<float>(size.x)),
                win.y - static_cast<int>(p.y * static_cast<float>(win.y) / static_cast<float>(size.y))};
    }
    // Bright pixels (the label's white digits) in a rectangle.
    int Bright(const UiRect& r) const {
        int n = 0;
        for (int y = static_cast<int>(r.screenMin.y); y < static_cast<int>(r.screenMax.y); ++y) {
            for (int x = static_cast<int>(r.screenMin.x); x < static_cast<int>(r.screenMax.x); ++x) {
                const Rgb c = At(static_cast<float>(x), static_cast<float>(y));
                n += c.r > 220 && c.g > 220 && c.b > 220;
            }
        }
        return n;
    }
    std::vector<Rgb> Pixels(const UiRect& r) const {
        std::vector<Rgb> out;
        for (int y = static_cast<int>(r.screenMin.y); y < static_cast<int>(r.screenMax.y); ++y) {
            for (int x = static_cast<int>(r.screenMin.x); x < static_cast<int>(r.screenMax.x); ++x) {
                out.push_back(At(static_cast<float>(x), static_cast<float>(y)));
            }
        }
        return out;
    }

    TempDir data{"claw-window"};
};

TEST_F(ClawWindowTest, DrivingIntoThePurchaseZoneMakesThePriceOverItFall) {
    RunFrames(5);
    GameController* gc = GameController::instance.Get();
    Node* zone = Find("ClawPurchase/Area/Zone");
    Node* priceNode = Find("ClawPurchase/Area/PriceTag/Tag/Price");
    ASSERT_TRUE(gc && zone && priceNode);
    ASSERT_TRUE(zone->ActiveInHierarchy());
    UiText* price = priceNode->GetComponent<UiText>();
    UiRect* priceRect = priceNode->GetComponent<UiRect>();

    // Park the truck south of the zone, facing it, and let the camera settle.
    ASSERT_TRUE(gc->Player->GetComponent<NavAgent>()->Warp(zone->Position() + Vec3(0.0f, 0.0f, -6.5f)));
    RunFrames(150);
    EXPECT_EQ(price->text, "500");
    // The tag stands over the zone, on the screen, and shows the price in white.
    const Vec3 over = Camera::main->WorldToScreenPoint(zone->Position());
    const Vec2 tag = priceRect->ScreenCenter();
    EXPECT_NEAR(tag.x, over.x, size.x * 0.25f);
    EXPECT_GT(tag.y, over.y);
    EXPECT_GT(priceRect->screenMin.x, 0.0f);
    EXPECT_LT(priceRect->screenMax.y, static_cast<float>(size.y));
    const int digits = Bright(*priceRect);
    EXPECT_GT(digits, 100);
    const std::vector<Rgb> before = Pixels(*priceRect);

    // Drive up the screen into the zone and let go.
    const glm::ivec2 press = ToWindow(Find("HUD/DragPad")->GetComponent<UiRect>()->ScreenCenter());
    PushMouse(SDL_MOUSEBUTTONDOWN, press.x, press.y);
    RunFrames(1);
    for (int i = 1; i <= 5; ++i) {
        PushMouse(SDL_MOUSEMOTION, press.x, press.y - 20 * i);
        RunFrames(1);
    }
    RunFrames(12);
    PushMouse(SDL_MOUSEBUTTONUP, press.x, press.y - 100);
    RunFrames(60);

    const int shown = std::stoi(price->text);
    EXPECT_LT(shown, 480) << "the truck at " << gc->Player->Position().z << ", the zone at " << zone->Position().z;
    // The label is written before the frame's instalment: at most one instalment behind.
    EXPECT_GE(shown, gc->clawRemaininPrice);
    EXPECT_LE(shown, gc->clawRemaininPrice + 2);
    EXPECT_EQ(gc->money, 300 - (500 - gc->clawRemaininPrice));
    // What the window shows of the label changed with it.
    EXPECT_GT(Bright(*priceRect), 100);
    const std::vector<Rgb> after = Pixels(*priceRect);
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i].Distance(after[i]) > 60;
    EXPECT_GT(changed, 50);
}

}  // namespace
}  // namespace scoop::test
