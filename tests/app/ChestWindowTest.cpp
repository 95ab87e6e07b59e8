// The windowed game on level 2 with the offline SDK's own screens: a chest opened on the road
// brings up the reward panel, its video claim the SDK's video screen, and nine tenths of the
// trash gone the free level reward with the confetti. With SCOOP_SHOTS_DIR set, each stage
// is also written there as chest-*.png (the README's pictures of chests come from here).
#include <SDL.h>

#include <cstdlib>

#include "GameWindowFixture.h"
#include "app/AppSdkHost.h"
#include "app/Screenshot.h"
#include "chests/Chest.h"
#include "chests/ChestController.h"
#include "engine/core/Paths.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop::test {
namespace {

class ChestWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(data.Path());
        GameData record;
        record.maxReachedLvl = 1;
        ASSERT_TRUE(SaveSystem::Save(record));
        RegisterGameComponents();
        realGame = true;
        GameWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 1, error)) << error;
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        Paths::ResetPersistentDataPath();
    }
    // A click as the platform delivers it, at a UI element's centre (engine pixels, y up).
    void Click(const UiRect& r) {
        const Vec2 c = r.ScreenCenter();
        const int x = static_cast<int>(c.x);
        const int y = game->DrawableSize().y - 1 - static_cast<int>(c.y);
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
    }
    static UiRect* Button(Node* root, const char* name) {
        Node* n = root ? root->Find(name) : nullptr;
        return n ? n->GetComponent<UiRect>() : nullptr;
    }
    // Pixels of the card's white in the middle of the screen.
    int CardPixels() const {
        const Vec2 mid(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
        return CountNear(mid - Vec2(120.0f, 60.0f), mid + Vec2(120.0f, 60.0f), {247, 247, 247}, 30);
    }

    TempDir data{"chest-window"};
};

TEST_F(ChestWindowTest, APanelTheVideoScreenAndTheConfettiAreDrawn) {
    GameController* gc = GameController::instance.Get();
    auto* group = engine->ActiveScene()->FindComponent<ChestController>();
    ASSERT_TRUE(gc && group);
    AppSdkHost* screens = game->SdkScreens();
    ASSERT_NE(screens, nullptr);
    screens->videoSeconds = 1.0;
    // The title screen of a fresh launch goes first, as a player's tap sends it.
    RunFrames(2);
    if (Node* start = engine->ActiveScene()->FindPath("HUD/StartScreen");
        start && start->ActiveInHierarchy()) {
        Click(*start->GetComponent<UiRect>());
        RunFrames(2);
    }

    // A chest on the road ahead of the truck, whatever the draw said; its amount is worked out
    // and the SDK's first video has loaded after 2 s.
    Node* chest = group->GetNode()->GetChild(0);
    const Vec3 truck = gc->Player->Position();
    chest->SetPosition(truck + Vec3(0.0f, 0.0f, 9.0f));
    chest->SetActive(true);
    RunFrames(150);
    Shot("chest-road");
    const int amount = chest->GetComponent<Chest>()->reward;
    EXPECT_GE(amount, 816);
    EXPECT_LT(CardPixels(), 100) << "no panel yet";

    chest->SetPosition(truck);
    RunFrames(30);
    ASSERT_TRUE(group->rewardCanva->ActiveInHierarchy());
    EXPECT_TRUE(group->g2->ActiveInHierarchy());
    EXPECT_GT(CardPixels(), 5000) << "the panel's card";
    Shot("chest-panel");

    const int money = gc->money;
    UiRect* watch = Button(group->g2.Get(), "Claim");
    ASSERT_NE(watch, nullptr);
    Click(*watch);
    RunFrames(3);
    ASSERT_EQ(screens->Showing(), SdkScreen::RewardedVideo);
    // The video screen covers the game in its own dark blue.
    EXPECT_GT(CountNear({0.0f, 0.0f}, {40.0f, 40.0f}, {26, 33, 56}, 12), 1500);
    Shot("chest-video");
    RunFrames(90);
    EXPECT_FALSE(screens->Showing().has_value());
    EXPECT_EQ(gc->money, money + amount);

    UiRect* close = Button(group->rewardCanva.Get(), "Card/Close");
    ASSERT_NE(close, nullptr);
    Click(*close);
    RunFrames(30);
    EXPECT_FALSE(group->rewardCanva->ActiveInHierarchy());

    // Nearly clean: the free reward and the confetti.
    gc->currentProgress = 0.95f;
    RunFrames(80);
    EXPECT_TRUE(group->g1->ActiveInHierarchy());
    EXPECT_GT(CardPixels(), 5000);
    EXPECT_GT(game->Renderer().Particles().Count(), 100u) << "the confetti";
    Shot("chest-free-reward");
}

}  // namespace
}  // namespace scoop::test
