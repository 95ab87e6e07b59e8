// What the HUD's icons, settings panel and start screen look like and do in a real window, tapped
// through SDL's event queue as a finger (the mouse) would.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameWindowFixture.h"
#include "HudWindowFixture.h"
#include "app/Screenshot.h"
#include "app/UiIcons.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiElements.h"
#include "feedback/LaunchScreen.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"
#include "upgrades/UpdateSpotContainer.h"

namespace scoop::test {
namespace {

bool RedDominant(Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }

// Where a sample point lands in an icon's square, in units of its half side, and whether the
// icon must cover it. Each pair tells the icon from a blank square and from its negative.
struct IconCase {
    const char* sprite;
    Vec2 inside;
    Vec2 outside;
};

TEST_F(GameWindowTest, EachIconCoversItsShapeAndLeavesTheRestOfItsSquare) {
    const IconCase cases[] = {
        {"star", {0.0f, 0.0f}, {0.85f, 0.85f}},          // the corners between the arms
        {"icon-money", {0.0f, 0.0f}, {0.9f, 0.9f}},      // a round coin
        {"icon-settings", {0.0f, 0.62f}, {0.0f, 0.0f}},  // a gear has a hole in the middle
        {"icon-map", {0.0f, -0.6f}, {0.0f, 0.3f}},       // the pin's point, and its hole
        {"icon-video", {0.0f, 0.0f}, {0.9f, 0.9f}},
        {"icon-lock", {-0.5f, -0.5f}, {0.0f, 0.45f}},    // the body, and inside the shackle
        {"icon-close", {0.0f, 0.0f}, {0.0f, 0.6f}},
        {"icon-truck", {-0.3f, 0.1f}, {0.6f, 0.6f}},
    };
    NewScene();
    Scene* s = pending.get();
    Node* canvasNode = s->CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>()->renderMode = Canvas::Mode::Overlay;
    canvasNode->AddComponent<UiRect>();
    std::vector<UiRect*> rects;
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_NE(UiIcons::FromSprite(cases[i].sprite), UiIcons::None) << cases[i].sprite;
        Node* n = s->CreateNode("Icon", canvasNode);
        auto* r = n->AddComponent<UiRect>();
        r->sizeDelta = Vec2(240.0f, 240.0f);
        r->anchoredPosition = Vec2(-260.0f + 520.0f * static_cast<float>(i % 2), 720.0f - 400.0f * static_cast<float>(i / 2));
        auto* img = n->AddComponent<UiImage>();
        img->color = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
        img->sprite = cases[i].sprite;
        rects.push_back(r);
    }
    Start();
    RunFrames(2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].sprite);
        const Vec2 centre = (rects[i]->screenMin + rects[i]->screenMax) * 0.5f;
        const float half = 0.5f * std::min(rects[i]->screenMax.x - rects[i]->screenMin.x,
                                           rects[i]->screenMax.y - rects[i]->screenMin.y);
        const Vec2 in = centre + cases[i].inside * half, out = centre + cases[i].outside * half;
        EXPECT_TRUE(RedDominant(At(in.x, in.y)));
        EXPECT_LE(At(out.x, out.y).Distance({128, 128, 128}), 6);
    }
    EXPECT_EQ(UiIcons::FromSprite("round"), UiIcons::None);
}

TEST_F(HudWindowTest, SoundSwitchedOffInTheSettingsPanelStaysOffAfterARestart) {
    Open();
    ASSERT_FALSE(Shown("HUD/SettingsPanel"));
    Tap("HUD/TopBar/SettingsButton");
    ASSERT_TRUE(Shown("HUD/SettingsPanel"));
    EXPECT_TRUE(Shown("HUD/SettingsPanel/Window/Switches/Sound/On"));
    EXPECT_FALSE(Shown("HUD/SettingsPanel/Window/Switches/Sound/Off"));

    Tap("HUD/SettingsPanel/Window/Switches/Sound/On");
    GameController* gc = GameController::instance.Get();
    ASSERT_NE(gc, nullptr);
    EXPECT_FALSE(gc->Sound);
    EXPECT_TRUE(Shown("HUD/SettingsPanel/Window/Switches/Sound/Off"));
    EXPECT_FALSE(Shown("HUD/SettingsPanel/Window/Switches/Sound/On"));
    RunFrames(15);
    Shot("settings");
    // The other setting is untouched.
    EXPECT_TRUE(gc->Habtic);
    EXPECT_TRUE(Shown("HUD/SettingsPanel/Window/Switches/Haptics/On"));

    // While the panel is up, a drag where the pad lies does not drive the truck.
    const Vec3 before = gc->Player->Position();
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, game->Window().WindowSize().y - 100);
    RunFrames(2);
    PushMouse(SDL_MOUSEMOTION, 100, game->Window().WindowSize().y - 300);
    RunFrames(40);
    PushMouse(SDL_MOUSEBUTTONUP, 100, game->Window().WindowSize().y - 300);
    RunFrames(2);
    EXPECT_LT(glm::length(gc->Player->Position() - before), 0.01f);

    Tap("HUD/SettingsPanel/Window/Done");
    RunFrames(20);
    EXPECT_FALSE(Shown("HUD/SettingsPanel"));

    // A restart reads the save: sound is still off and the sound players stay silent.
    EXPECT_FALSE(SaveSystem::Load().Sound);
    std::string error;
    ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
    RunFrames(3);
    gc = GameController::instance.Get();
    ASSERT_NE(gc, nullptr);
    EXPECT_FALSE(gc->Sound);
    Tap("HUD/TopBar/SettingsButton");
    EXPECT_TRUE(Shown("HUD/SettingsPanel/Window/Switches/Sound/Off"));
    EXPECT_FALSE(Shown("HUD/SettingsPanel/Window/Switches/Sound/On"));
}

TEST_F(HudWindowTest, TheStartScreenShowsOnceAtLaunchAndATapRemovesIt) {
    LaunchScreen::pending = true;
    Open();
    ASSERT_TRUE(Shown("HUD/StartScreen"));
    // The town shows through it, the camera gliding over it meanwhile, under the title and
    // the green play control.
    const UiRect* play = At("HUD/StartScreen/Play")->GetComponent<UiRect>();
    const float below = play->screenMin.y + (play->screenMax.y - play->screenMin.y) * 0.15f;
    EXPECT_LE(At(play->ScreenCenter().x, below).Distance({66, 191, 77}), 24);
    const Vec3 before = Camera::main->GetNode()->Position();
    RunFrames(150);
    EXPECT_GT(glm::length(Camera::main->GetNode()->Position() - before), 0.5f);
    Shot("start-screen");
    // The canvases drawn under the HUD (the tutorial's first hint here) wait for the title to go.
    std::vector<Canvas*> under;
    for (Canvas* c : engine->ActiveScene()->FindComponents<Canvas>()) {
        if (c->sortingOrder < 0) under.push_back(c);
    }
    ASSERT_FALSE(under.empty());
    for (Canvas* c : under) EXPECT_FALSE(c->Enabled());
    Tap("HUD/StartScreen");
    EXPECT_EQ(At("HUD/StartScreen"), nullptr);
    for (Canvas* c : under) EXPECT_TRUE(c->Enabled());
    // The next scene of the same run goes straight to the level.
    std::string error;
    ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
    RunFrames(3);
    EXPECT_EQ(At("HUD/StartScreen"), nullptr);
}

TEST_F(HudWindowTest, TheUpgradePanelShowsEachKindsIconAndThePriceWithItsCoin) {
    // Past the tutorial, which keeps the upgrade area out of sight at first.
    GameData passed;
    passed.isTutorialPasses = true;
    ASSERT_TRUE(SaveSystem::Save(passed));
    Open();
    // Put the truck in the upgrade area, as driving there does.
    GameController* gc = GameController::instance.Get();
    ASSERT_NE(gc, nullptr);
    auto* spot = engine->ActiveScene()->FindComponent<UpdateSpotContainer>();
    ASSERT_NE(spot, nullptr);
    Node* area = spot->GetNode();
    gc->Player->SetPosition(area->Position());
    RunFrames(40);
    ASSERT_TRUE(Shown("HUD/UpgradePanel"));
    Shot("upgrades");
    for (const char* row : {"SpeedRow", "CapacityRow", "IncomeRow"}) {
        SCOPED_TRACE(row);
        const std::string base = std::string("HUD/UpgradePanel/") + row;
        Node* icon = At((base + "/Icon").c_str());
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(UiIcons::FromSprite(icon->GetComponent<UiImage>()->sprite.c_str()), UiIcons::None);
        // The coin beside the price is drawn in the coin's gold at its middle.
        Node* coin = At((base + "/Buttons/Buy/CoinIcon").c_str());
        ASSERT_NE(coin, nullptr);
        if (!coin->ActiveInHierarchy()) continue;
        const Vec2 c = coin->GetComponent<UiRect>()->ScreenCenter();
        const Rgb px = At(c.x, c.y);
        EXPECT_GT(px.r, 180);
        EXPECT_GT(px.g, 120);
        EXPECT_LT(px.b, 110);
    }
}

TEST_F(HudWindowTest, TheGoalControlOpensAndClosesTheStarThresholds) {
    Open();
    EXPECT_FALSE(Shown("HUD/GoalPanel"));
    Tap("HUD/TopBar/GoalButton");
    EXPECT_TRUE(Shown("HUD/GoalPanel"));
    Shot("goals");
    Tap("HUD/TopBar/GoalButton");
    EXPECT_FALSE(Shown("HUD/GoalPanel"));
}

}  // namespace
}  // namespace scoop::test
