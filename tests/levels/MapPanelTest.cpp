// The map panel drawn from the save file: unlocked and locked looks, stars, the current-level
// marker and the two animators, on the real level scenes.
#include <vector>

#include "MapFixture.h"
#include "driving/PlayerController.h"

namespace scoop::test {
namespace {

using MapPanel = MapTest;

TEST_F(MapPanel, EachEntryShowsWhatTheSaveFileHolds) {
    struct Case {
        const char* what;
        int scene;
        GameData saved;
        int marker;          // entry with the current-level marker, -1 none
        int pulse;           // entry whose animator marks the highest unlocked level, -1 none
        int justUnlocked;    // entry whose look animates the unlock, -1 none
    };
    const Case cases[] = {
        {"a fresh game", 0, Saved(0, {}), 0, 0, -1},
        {"level 2 just unlocked from level 1", 0, Saved(1, {2}), 0, 1, 1},
        {"replaying level 2 with four open", 1, Saved(3, {3, 2, 1}), 1, 3, -1},
        {"every level cleared", 0, Saved(24, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}),
         -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.scene, c.saved);
        OpenMap();
        // The unlock animation ends on the unlocked look.
        Step(60);
        for (int i = 0; i < 24; ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            Node* e = Entry(i);
            Node* look = e->GetChild(0);
            Node* stars = Mission()->stars[static_cast<size_t>(i)].Get();
            const bool open = i <= c.saved.maxReachedLvl;
            EXPECT_EQ(look->GetChild(0)->ActiveSelf(), open);
            EXPECT_EQ(look->GetChild(1)->ActiveSelf(), !open);
            EXPECT_EQ(stars->ActiveSelf(), open);
            EXPECT_EQ(e->GetChild(2)->ActiveSelf(), i == c.marker);
            int filled = 0;
            for (int j = 0; j < 3; ++j) filled += stars->GetChild(j)->GetChild(0)->ActiveSelf();
            EXPECT_EQ(filled, open ? c.saved.levelsStars[static_cast<size_t>(i)] : 0);
            EXPECT_EQ(e->GetComponent<Animator>()->Enabled(), i == c.pulse);
            EXPECT_EQ(look->GetComponent<Animator>()->Enabled(), i == c.justUnlocked);
        }
    }
}

TEST_F(MapPanel, OpeningItFreezesTheTruckAndClosingItWithoutAChoiceGivesItBack) {
    Open(0, Saved(1, {2}));
    auto* truck = Truck()->GetComponent<PlayerController>();
    ASSERT_TRUE(truck->canMove);
    // The truck drives into the map's trigger.
    Node* access = At("WorldMapAccess/Trigger");
    ASSERT_NE(access, nullptr);
    // Anything else that lands in it does not open the map.
    Game().garbageParent->GetChild(0)->SetPosition(access->Position());
    Step(3);
    EXPECT_FALSE(Panel()->ActiveSelf());
    Truck()->SetPosition(access->Position());
    Step(3);
    ASSERT_TRUE(Panel()->ActiveSelf()) << "the trigger opened the map";
    EXPECT_FALSE(truck->canMove);
    EXPECT_TRUE(Entry(0)->GetChild(2)->ActiveSelf()) << "the panel was filled as it opened";

    Step(20);
    Tap(At(std::string(kPanel) + "/Sheet/CloseButton"));
    EXPECT_TRUE(truck->canMove);
    Step(20);
    EXPECT_FALSE(Panel()->ActiveSelf()) << "the panel's Close animation ends by switching it off";

    // Every opening fills it again from the save file and freezes the truck again.
    Entry(0)->GetChild(2)->SetActive(false);
    Panel()->SetActive(true);
    EXPECT_FALSE(truck->canMove);
    EXPECT_TRUE(Entry(0)->GetChild(2)->ActiveSelf());
    Tap(At(std::string(kPanel) + "/Sheet/CloseButton"));
    Step(20);
    EXPECT_EQ(Scene()->BuildIndex(), 0);
    EXPECT_EQ(sdk->Count(RecordingSdk::CallKind::LevelEnd), 0);
}

}  // namespace
}  // namespace scoop::test
