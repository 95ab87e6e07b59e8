// What answers the player, seen in the window: the pop and puff of a scoop, pieces dropping into
// the recycler's open mouth, the purchase's punch and sparks, a short tap greyed and shaken, a
// night's lamps. With SCOOP_SHOTS_DIR=docs these write the README's pictures of them.

#include <string>

#include "HudWindowFixture.h"
#include "collection/ShowelController.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "recycling/MoneySpotController.h"
#include "recycling/SimpleRecycleController.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::test {
namespace {

class EffectsWindowTest : public HudWindowTest {
protected:
    // Scene `level` past the tutorial and its opening view, with `money`.
    void OpenLevel(int level, int money = 0) {
        GameData record;
        record.isTutorialPasses = true;
        record.money = money;
        ASSERT_TRUE(SaveSystem::Save(record));
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, level, error)) << error;
        RunFrames(150);
    }
    GameController& Gc() { return *GameController::instance.Get(); }
    // The truck set down at a place, on the navigation mesh as driving there would leave it.
    void PutTruck(Vec3 at) {
        auto* agent = Gc().Player->GetComponent<NavAgent>();
        ASSERT_NE(agent, nullptr);
        ASSERT_TRUE(agent->Warp(at));
    }
    Node* Shovel() {
        for (ShowelController* s : engine->ActiveScene()->FindComponents<ShowelController>())
            return s->GetNode();
        return nullptr;
    }
    // The next lying piece put in front of the shovel: the shovel takes it at the next step.
    void FeedShovel() {
        Node* piece = Gc().garbageParent->GetChild(0);
        ASSERT_NE(piece, nullptr);
        const Vec3 s = Shovel()->Position();
        piece->SetPosition(Vec3(s.x, 0.0f, s.z + 0.9f));
    }
    // Pixels in a UI element's rectangle near a colour.
    int CountIn(const char* path, Rgb colour, int tolerance) {
        const UiRect* r = At(path)->GetComponent<UiRect>();
        return CountNear(r->screenMin, r->screenMax, colour, tolerance);
    }
};

TEST_F(EffectsWindowTest, AScoopPopsAPlusOneOverTheShovelAndThrowsDust) {
    OpenLevel(1);
    for (int k = 0; k < 3; ++k) {
        FeedShovel();
        RunFrames(3);
    }
    RunFrames(6);
    Shot("effects-pickup");
    int gold = 0;
    for (int k = 1; k <= 8; ++k)
        gold += CountIn(("HUD/Pops/Pop" + std::to_string(k)).c_str(), {255, 217, 51}, 60);
    EXPECT_GT(gold, 200) << "no +1 drawn";
    EXPECT_GT(game->Renderer().LastStats().particles, 10) << "no dust";
}

TEST_F(EffectsWindowTest, UnloadedPiecesDropIntoTheRecyclersOpenMouth) {
    OpenLevel(1);
    for (int k = 0; k < 12; ++k) {
        FeedShovel();
        RunFrames(2);
    }
    RunFrames(40);
    // Into the recycler, as driving there does.
    auto* recycler = engine->ActiveScene()->FindComponent<SimpleRecycleController>();
    ASSERT_NE(recycler, nullptr);
    PutTruck(recycler->GetNode()->Position());
    RunFrames(62);
    Shot("effects-unload");
    // Pieces and their crates are under way in the mouth and the crusher, in the camera's view.
    Node* intake = recycler->startPosition.Get();
    ASSERT_GT(intake->ChildCount(), 0) << "nothing reached the mouth";
    const Vec3 mouth = Camera::main->WorldToScreenPoint(intake->Position());
    EXPECT_GT(mouth.z, 0.0f);
    EXPECT_GT(mouth.x, 0.0f);
    EXPECT_LT(mouth.x, static_cast<float>(size.x));
    EXPECT_GT(mouth.y, 0.0f);
    EXPECT_LT(mouth.y, static_cast<float>(size.y));
    EXPECT_TRUE(At("Recycler/Machine/Crusher")->GetComponent<Animator>()->CurrentStateIs("Work"));

    // Then to the money: the notes fly to the coin, which pulses, and the label rolls up.
    RunFrames(150);
    auto* spot = engine->ActiveScene()->FindComponent<MoneySpotController>();
    ASSERT_NE(spot, nullptr);
    PutTruck(spot->GetNode()->Position() + Vec3(0.0f, 0.0f, 4.0f));
    int frames = 0;
    while (Gc().money == 0 && frames++ < 120) RunFrames(1);
    RunFrames(4);
    Shot("effects-cashin");
    EXPECT_GT(Gc().money, 0);
    EXPECT_TRUE(At("HUD/TopBar/MoneyHolder")->GetComponent<Animator>()->CurrentStateIs("Resize"))
        << "the coin does not pulse";
}

TEST_F(EffectsWindowTest, APurchasePunchesTheRowFlashesTheBarAndSparksAndAShortTapShakes) {
    OpenLevel(1, 32);
    auto* spot = engine->ActiveScene()->FindComponent<UpdateSpotContainer>();
    ASSERT_NE(spot, nullptr);
    // Up to the area with the camera following, then in: the camera holds still over it.
    PutTruck(spot->GetNode()->Position() + Vec3(0.0f, 0.0f, -7.0f));
    RunFrames(90);
    PutTruck(spot->GetNode()->Position());
    RunFrames(40);
    ASSERT_TRUE(Shown("HUD/UpgradePanel"));

    Tap("HUD/UpgradePanel/SpeedRow/Buttons/Buy");
    RunFrames(8);
    Shot("effects-purchase");
    EXPECT_EQ(Gc().updSystem->speedLevel, 1);
    EXPECT_GT(game->Renderer().LastStats().particles, 10) << "no sparks on the wheels";
    // 22 left: the next speed level's 25 is out of reach and its button grey; capacity's 15 is not.
    RunFrames(40);
    EXPECT_LT(CountIn("HUD/UpgradePanel/SpeedRow/Buttons/Buy", {66, 191, 77}, 30), 50);
    EXPECT_GT(CountIn("HUD/UpgradePanel/CapacityRow/Buttons/Buy", {66, 191, 77}, 30), 500);

    Tap("HUD/UpgradePanel/SpeedRow/Buttons/Buy");
    RunFrames(3);
    Shot("effects-refused");
    EXPECT_EQ(Gc().updSystem->speedLevel, 1);
    EXPECT_EQ(Gc().money, 22);
    EXPECT_NE(At("HUD/UpgradePanel/SpeedRow/Buttons")->GetComponent<UiRect>()->anchoredPosition.x, -24.0f)
        << "the row does not shake";
}

}  // namespace
}  // namespace scoop::test
