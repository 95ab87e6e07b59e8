// Level progress and stars: the recalculation on each pick-up, unlocking the next level,
// leaving a level, and the two progress markers of the HUD.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "state/LevelFixture.h"
#include "state/NextLevelController.h"
#include "state/StarsController.h"

namespace scoop {
namespace {

using ::testing::ElementsAre;
using testing::Level;
using testing::LevelTest;
using Kind = RecordingSdk::CallKind;

// Each test stores a record, starts a level from it, takes trash out and calls
// RecalculateProgress. It then compares the live fields of the level with what was written to the
// save file.
class LevelProgressTest : public LevelTest {
protected:
    // Takes pieces out of the trash parent at once, as a collector's reparenting does.
    static void TakeOut(Level& l, int count) {
        // Detaching a child moves the next one up to index 0, so the same index is asked for each
        // time. The parent must hold at least count pieces.
        for (int i = 0; i < count; ++i) l.garbage->GetChild(0)->SetParent(nullptr);
    }
};

// Progress is 1 minus the share still lying. With 12 of 20 lying, 1 - 0.6f gives 0.39999998, which
// is below 0.4 in double, so the first star waits for the next piece.
TEST_F(LevelProgressTest, TwentyPiecesReachTheStarsAtTheStatedShares) {
    struct Case {
        int lying;
        float progress;
        int stars;
    };
    // Each share computed in single precision and compared in double.
    const Case cases[] = {
        {12, 0.39999998f, 0}, {11, 0.44999999f, 1}, {7, 0.64999998f, 1}, {6, 0.69999999f, 2},
        {2, 0.89999998f, 2},  {1, 0.94999999f, 3},  {0, 1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lying);
        // A fresh record for each case is needed because stars already stored are kept. Without it
        // the 0-star and 1-star rows could not be told from leftovers of an earlier run.
        Store(RecordAt(4));
        Level l = StartLevel(4, 20);
        // The count taken at the start is the divisor for every later share, so a wrong value here
        // would make the expected progress meaningless.
        ASSERT_EQ(l.game->levelProgress, 20.0f);
        TakeOut(l, 20 - c.lying);
        l.game->RecalculateProgress();
        EXPECT_EQ(l.game->currentProgress, c.progress);
        EXPECT_EQ(l.game->countofStars, c.stars);
        EXPECT_EQ(Stored().levelsStars[4], c.stars);
        EXPECT_EQ(l.nextLevelText->ActiveSelf(), c.stars >= 2);
    }
}

// The k-th call still counts the piece being collected, so it sees 20 - (k - 1) pieces lying. Call
// 10 sees 11 and gives 0.45, call 15 sees 6 and gives 0.7, and call 20 sees 1 and gives 0.95,
// which is enough for the third star.
TEST_F(LevelProgressTest, CollectorsCallingBeforeThePieceLeavesEarnStarsAtPieces10And15And20) {
    Store(RecordAt(4));
    Level l = StartLevel(4, 20);
    std::vector<int> starsAfterPiece;
    for (int k = 1; k <= 20; ++k) {
        // This order is the point of the test: recalculating after TakeOut would bring each star
        // one piece earlier.
        l.game->RecalculateProgress();
        TakeOut(l, 1);
        starsAfterPiece.push_back(l.game->countofStars);
    }
    std::vector<int> expected(20, 0);
    for (int k = 10; k <= 20; ++k) expected[k - 1] = k >= 20 ? 3 : k >= 15 ? 2 : 1;
    EXPECT_EQ(starsAfterPiece, expected);
}

// With a start count of 0 and nothing lying there is no share to divide, and the level counts as
// complete.
TEST_F(LevelProgressTest, ALevelWithoutTrashGivesAllStarsAtTheFirstCall) {
    Store(RecordAt(4));
    Level l = StartLevel(4, 0);
    l.game->RecalculateProgress();
    EXPECT_EQ(l.game->currentProgress, 1.0f);
    EXPECT_EQ(l.game->countofStars, 3);
}

// Mended: trash that turned up under a trash parent that was empty at the start divided by the
// start's count of 0, and the progress bar read minus infinity.
TEST_F(LevelProgressTest, TrashUnderAParentThatWasEmptyAtTheStartIsNoProgress) {
    Store(RecordAt(4));
    Level l = StartLevel(4, 0);
    ASSERT_EQ(l.game->levelProgress, 0.0f);
    // The piece is added after the level has started, so levelProgress stays at 0 while one piece
    // lies under the parent.
    l.scene->CreateNode("Late", l.garbage)->tag = "Garbage";
    l.game->RecalculateProgress();
    EXPECT_EQ(l.game->currentProgress, 0.0f);
    EXPECT_EQ(l.game->countofStars, 0);
    EXPECT_EQ(Stored().levelsStars[4], 0);
}

TEST_F(LevelProgressTest, StarsAreNeverTakenAway) {
    struct Case {
        int stored;
        int lying;  // of 20
    };
    // The progress of these cases is worth 1, 0, 2, 1 and 0 stars, never more than the record
    // holds. Case{2, 6} reaches the second star's share again, which must not count as earning it
    // anew.
    for (const Case& c : {Case{3, 11}, Case{3, 15}, Case{2, 6}, Case{2, 11}, Case{1, 12}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", lying " + std::to_string(c.lying));
        GameData d = RecordAt(4);
        d.levelsStars[4] = c.stored;
        // The level played is also the highest unlocked one, so a wrongly repeated unlock would
        // show as 5.
        d.maxReachedLvl = 4;
        Store(d);
        Level l = StartLevel(4, 20);
        TakeOut(l, 20 - c.lying);
        l.game->RecalculateProgress();
        EXPECT_EQ(l.game->countofStars, c.stored);
        EXPECT_EQ(Stored().levelsStars[4], c.stored);
        // A replay that had the second star already unlocks nothing and shows no text.
        EXPECT_FALSE(l.nextLevelText->ActiveSelf());
        EXPECT_EQ(Stored().maxReachedLvl, 4);
    }
}

TEST_F(LevelProgressTest, EveryCallFromTheFirstStarOnSavesEvenWithoutAChange) {
    GameData d = RecordAt(4);
    d.levelsStars[4] = 1;
    Store(d);
    Level l = StartLevel(4, 20);
    TakeOut(l, 9);  // 0.45
    // Removing the file after the level has started means that a file found later can only come
    // from the RecalculateProgress call.
    std::filesystem::remove(SavePath());
    l.game->RecalculateProgress();
    EXPECT_TRUE(std::filesystem::exists(SavePath()));

    // The counterpart below the first star: with no star earned or stored, the call must leave the
    // disk alone.
    Store(RecordAt(4));
    Level below = StartLevel(4, 20);
    TakeOut(below, 8);  // 0.4 in single precision is below 0.4 in double
    std::filesystem::remove(SavePath());
    below.game->RecalculateProgress();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// All 20 pieces are still lying, so progress is 0 and no star is involved: the sound and the
// vibration belong to the call itself. The advert request additionally needs maxReachedLvl to be
// at least 1.
TEST_F(LevelProgressTest, EachPickUpPlaysVibratesAndMayAskForAnAdvert) {
    for (int maxReached : {0, 1}) {
        SCOPED_TRACE(maxReached);
        GameData d = RecordAt(0);
        d.maxReachedLvl = maxReached;
        Store(d);
        Level l = StartLevel(0, 20);
        sdk->ClearCalls();
        audio->Clear();
        // The bridge's calls are not cleared as those of the sdk and the audio are, so the
        // vibration is measured as a difference.
        const int vibrationsBefore = bridge->Count("vibrate");
        l.game->RecalculateProgress();
        EXPECT_EQ(audio->CountOf("GetTrash"), 1);
        EXPECT_EQ(bridge->Count("vibrate"), vibrationsBefore + 1);
        EXPECT_EQ(bridge->Calls().back().longArgument, 15);
        // This has to be an ASSERT, because the block below reads the last sdk call and needs one
        // to exist.
        ASSERT_EQ(sdk->Count(Kind::ShowInterstitial), maxReached >= 1 ? 1 : 0);
        if (maxReached >= 1) {
            const auto& call = sdk->Calls().back();
            EXPECT_FALSE(call.hasAction);
            EXPECT_EQ(call.delaySeconds, -1.0);
            EXPECT_FALSE(call.forced);
        }
    }
}

TEST_F(LevelProgressTest, TheSecondStarUnlocksTheNextLevelOnlyFromTheHighestUnlocked) {
    struct Case {
        int maxReached;
        int expected;
    };
    // Playing level 4 raises maxReachedLvl to 5 only when it was exactly 4. A 9 means later levels
    // are open already, and a 2 lies below the level played, so both stay as they are.
    for (const Case& c : {Case{4, 5}, Case{9, 9}, Case{2, 2}}) {
        SCOPED_TRACE(c.maxReached);
        GameData d = RecordAt(4);
        d.maxReachedLvl = c.maxReached;
        Store(d);
        Level l = StartLevel(4, 20);
        TakeOut(l, 14);  // 0.7: first and second star in one call
        l.game->RecalculateProgress();
        EXPECT_EQ(l.game->countofStars, 2);
        EXPECT_EQ(l.game->maxReachedLvl, c.expected);
        EXPECT_EQ(Stored().maxReachedLvl, c.expected);
    }
}

TEST_F(LevelProgressTest, NextLevelAdvancesWithoutReportAndWrapsToSceneOne) {
    struct Case {
        int scene;
        int expectedScene;
    };
    // From scene 3 the next is 4. From the last scene it is 1, so the wrap passes over scene 0,
    // while the stored level number keeps counting up.
    for (const Case& c : {Case{3, 4}, Case{kSceneCount - 1, 1}}) {
        SCOPED_TRACE(c.scene);
        GameData d = RecordAt(c.scene);
        // With 5 levels reached an advert could be asked for, so the empty call list below shows
        // that NextLevel does not ask.
        d.maxReachedLvl = 5;
        Store(d);
        Level l = StartLevel(c.scene, 5);
        sdk->ClearCalls();
        timeline.clear();
        l.game->NextLevel();
        // The save is read before the Step, which proves that the record is written before the
        // scene changes.
        GameData stored = Stored();
        EXPECT_EQ(stored.level, c.scene + 1);
        EXPECT_EQ(stored.localLevel, c.expectedScene);
        Step();
        EXPECT_EQ(ActiveSceneIndex(), c.expectedScene);
        EXPECT_TRUE(sdk->Calls().empty());
        EXPECT_THAT(timeline, ElementsAre("Scene " + std::to_string(c.expectedScene) + " started"));
    }
}

TEST_F(LevelProgressTest, LoadLevelSavesThenReportsThenMayAskForAnAdvertThenSwitches) {
    for (int maxReached : {0, 3}) {
        SCOPED_TRACE(maxReached);
        GameData d = RecordAt(2);
        d.maxReachedLvl = maxReached;
        Store(d);
        Level l = StartLevel(2, 5);
        sdk->ClearCalls();
        timeline.clear();
        l.game->LoadLevel(7);
        // The report already sees the new level in the save file.
        std::vector<std::string> expected = {"LevelEnd (stored level 7)"};
        if (maxReached >= 1) expected.push_back("Interstitial");
        // No scene start is expected yet: LoadLevel requests the switch, and the next Step carries
        // it out.
        EXPECT_EQ(timeline, expected);
        ASSERT_EQ(sdk->Count(Kind::LevelEnd), 1);
        EXPECT_TRUE(sdk->Calls()[0].completed);
        EXPECT_EQ(sdk->Calls()[0].score, 0);
        EXPECT_EQ(Stored().localLevel, 7);
        Step();
        expected.push_back("Scene 7 started");
        EXPECT_EQ(timeline, expected);
        EXPECT_EQ(ActiveSceneIndex(), 7);
    }
}

TEST_F(LevelProgressTest, StarMarkerShowsFromItsPercentageInSinglePrecision) {
    struct Case {
        int desired;
        int lying;  // of 20
        bool shown;
    };
    const Case cases[] = {
        {65, 7, true},    // 0.64999998 reads as 65.0
        {40, 12, false},  // 0.39999998 reads as 39.999996
        {40, 11, true},
        {100, 0, true},
    };
    // The marker compares progress times 100 with its whole percentage, and the limit itself
    // counts as reached. The 40% rows show the rounding: 12 lying falls just short, 11 lying
    // passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.desired) + "% with " + std::to_string(c.lying) + " lying");
        Store(RecordAt(4));
        StarsController* marker = nullptr;
        Level l = StartLevel(4, 20, [&](Level& level) {
            Node* markerNode = level.scene->CreateNode("Marker");
            Node* child = level.scene->CreateNode("Shown", markerNode);
            // The child is switched off by hand, so the check after the first Step shows that the
            // marker leaves it off at zero progress.
            child->SetActive(false);
            marker = markerNode->AddComponent<StarsController>();
            marker->desiredProggres = c.desired;
            marker->child = child;
        });
        Step();
        EXPECT_FALSE(marker->child->ActiveSelf());
        TakeOut(l, 20 - c.lying);
        l.game->RecalculateProgress();
        // The marker reads the progress during a Step, so RecalculateProgress alone does not show
        // the child.
        Step();
        EXPECT_EQ(marker->child->ActiveSelf(), c.shown);
    }
}

TEST_F(LevelProgressTest, MarkersNeverHideAgain) {
    Store(RecordAt(4));
    StarsController* marker = nullptr;
    NextLevelController* next = nullptr;
    Level l = StartLevel(4, 20, [&](Level& level) {
        Node* markerNode = level.scene->CreateNode("Marker");
        marker = markerNode->AddComponent<StarsController>();
        marker->desiredProggres = 40;
        marker->child = level.scene->CreateNode("Shown", markerNode);
        marker->child->SetActive(false);
        next = level.scene->CreateNode("Next")->AddComponent<NextLevelController>();
        next->NextLevelContainer = level.scene->CreateNode("NextContainer");
    });
    // Progress is set directly because taking trash out can only raise it. The value 0.9 is past
    // both the marker's 40% and the control's 80%, and the fall to 0 must then leave both shown.
    l.game->currentProgress = 0.9f;
    Step();
    l.game->currentProgress = 0.0f;
    Step();
    EXPECT_TRUE(marker->child->ActiveSelf());
    EXPECT_TRUE(next->NextLevelContainer->ActiveSelf());
}

TEST_F(LevelProgressTest, NextLevelControlIsHiddenAtStartAndShownFromEightyPercent) {
    Store(RecordAt(4));
    NextLevelController* next = nullptr;
    Level l = StartLevel(4, 20, [&](Level& level) {
        next = level.scene->CreateNode("Next")->AddComponent<NextLevelController>();
        next->NextLevelContainer = level.scene->CreateNode("NextContainer");
    });
    // The container was created without being switched off and no Step has run, so it is the
    // controller's start that hid it.
    EXPECT_FALSE(next->NextLevelContainer->ActiveSelf());
    TakeOut(l, 15);  // 0.75
    l.game->RecalculateProgress();
    Step();
    EXPECT_FALSE(next->NextLevelContainer->ActiveSelf());
    // Now 4 of 20 lie, and 1 - 0.2f rounds to exactly 0.8f, so this checks that the limit is
    // inclusive.
    TakeOut(l, 1);  // exactly 0.8
    l.game->RecalculateProgress();
    EXPECT_EQ(l.game->currentProgress, 0.8f);
    Step();
    EXPECT_TRUE(next->NextLevelContainer->ActiveSelf());
}

}  // namespace
}  // namespace scoop
