// Choosing an entry on the map: which levels open at once, which ask first, which are refused,
// and how the chosen level is loaded.
#include "MapFixture.h"
#include "driving/PlayerController.h"

namespace scoop::test {
namespace {

using MapChoice = MapTest;

TEST_F(MapChoice, OtherLevelsWithFewStarsOpenAtOnceStarredAndCurrentOnesAskLockedOnesSaySo) {
    struct Case {
        const char* what;
        int entry;
        bool asks;      // the pop-up stays with the question and both answers
        bool loads;     // the level switch starts without a question
    };
    // Playing level 2 (scene 1) with levels 1 to 6 open.
    const GameData saved = Saved(5, {3, 3, 0, 1, 2, 0});
    const Case cases[] = {
        {"no stars", 2, false, true},
        {"one star", 3, false, true},
        {"two stars", 4, true, false},
        {"three stars", 0, true, false},
        {"the current level, whatever its stars", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(1, saved);
        OpenMap();
        const int endsBefore = sdk->Count(RecordingSdk::CallKind::LevelEnd);
        Tap(Entry(c.entry));
        Step(1);
        EXPECT_EQ(PopUp()->ActiveSelf(), c.asks);
        if (c.asks) {
            EXPECT_EQ(Message(), RestartLevelPanel::kQuestion);
            EXPECT_TRUE(AnswersShown());
        }
        EXPECT_EQ(MapCallback::instance->_animator->CurrentStateIs("EndLevel"), c.loads);
        Step(90);
        EXPECT_EQ(sdk->Count(RecordingSdk::CallKind::LevelEnd) - endsBefore, c.loads ? 1 : 0);
        EXPECT_EQ(Scene()->BuildIndex(), c.loads ? c.entry : 1);
    }
}

TEST_F(MapChoice, ALockedEntryIsRefusedEveryTimeAndTheLastUnlockedChoiceStays) {
    Open(1, Saved(2, {3, 1}));
    OpenMap();
    MapCallback& map = *MapCallback::instance;
    // The pop-up's first showing says what its start says, later ones what Open says.
    for (const char* expected : {RestartLevelPanel::kLockedAtStart, RestartLevelPanel::kLocked}) {
        Tap(Entry(7));
        Step(2);
        ASSERT_TRUE(PopUp()->ActiveSelf());
        EXPECT_EQ(Message(), expected);
        Node* body = PopUp()->GetChild(0);
        EXPECT_FALSE(body->GetChild(1)->ActiveSelf() || body->GetChild(2)->ActiveSelf()) << "no answers";
        EXPECT_FALSE(map.checker);
        EXPECT_EQ(map.globalIndex, 0) << "nothing unlocked was chosen yet";
        // A tap beside the message closes it.
        Tap(PopUp());
        Step(15);
        EXPECT_FALSE(PopUp()->ActiveSelf());
    }

    // The current level asks, and the answer "no" closes the pop-up.
    Tap(Entry(1));
    Step(2);
    ASSERT_TRUE(PopUp()->ActiveSelf());
    Tap(PopUp()->GetChild(0)->GetChild(2));
    Step(15);
    EXPECT_FALSE(PopUp()->ActiveSelf()) << "PopUpClose ends with DisablePanel";

    // Indices that name no level are refused like locked ones.
    for (int index : {7, -1, 24, 1000}) {
        map.ResetIndex(index);
        EXPECT_FALSE(map.checker) << index;
        EXPECT_EQ(map.globalIndex, 1) << "the last unlocked choice is kept";
    }
    // NextLevel checks again: a choice no longer unlocked is not opened.
    map.ResetIndex(2);
    EXPECT_TRUE(map.checker);
    Game().maxReachedLvl = 1;
    map.NextLevel();
    Step(3);
    EXPECT_EQ(Scene()->BuildIndex(), 1);
    EXPECT_EQ(sdk->Count(RecordingSdk::CallKind::LevelEnd), 0);
}

TEST_F(MapChoice, AChosenLevelPutsTheTruckBackPlaysTheLevelEndAndLoadsThroughLoadLevel) {
    GameData saved = Saved(3, {3, 2, 0, 0});
    saved.money = 77;
    Open(1, saved);
    Node* truck = Truck();
    const Vec3 start = truck->GetComponent<PlayerController>()->startPosition;
    truck->SetPosition(start + Vec3(6.0f, 0.0f, 0.0f));
    Step(2);
    OpenMap();
    const size_t callsBefore = sdk->Calls().size();

    Tap(Entry(3));
    EXPECT_EQ(truck->Position().x, start.x);
    EXPECT_EQ(truck->Position().z, start.z);
    EXPECT_TRUE(Panel()->GetComponent<Animator>()->CurrentStateIs("Close"));
    EXPECT_TRUE(MapCallback::instance->_animator->CurrentStateIs("EndLevel"));
    // The switch waits for the level-end animation's event.
    Step(30);
    EXPECT_EQ(Scene()->BuildIndex(), 1);
    EXPECT_FALSE(Panel()->ActiveSelf());
    ASSERT_TRUE(StepUntilScene(3, 40));

    // LoadLevel: saved with the new level, the level end reported, an advert asked for.
    const GameData now = SaveSystem::Load();
    EXPECT_EQ(now.localLevel, 3);
    EXPECT_EQ(now.level, 3);
    EXPECT_EQ(now.money, 77);
    std::vector<RecordingSdk::CallKind> kinds;
    for (size_t i = callsBefore; i < sdk->Calls().size(); ++i) kinds.push_back(sdk->Calls()[i].kind);
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], RecordingSdk::CallKind::LevelEnd);
    EXPECT_EQ(kinds[1], RecordingSdk::CallKind::ShowInterstitial);
}

}  // namespace
}  // namespace scoop::test
