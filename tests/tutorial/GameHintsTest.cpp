#include <cmath>

#include "state/SaveSystem.h"
#include "tests/support/LiveLevelFixture.h"

namespace scoop::tutorialtest {

using test::TutorialTest;

namespace {

using GameHintsTest = TutorialTest;

TEST_F(GameHintsTest, APassedTutorialSwitchesItselfOffAndLeavesTheLevelAsPlaced) {
    game->gameData.isTutorialPasses = true;
    // Whatever the scene gives the four parts stays: two shown, two hidden here.
    hints->Main->SetActive(false);
    hints->WorlMap->SetActive(false);
    Fill(Model(0), 0, 10);
    Frames(3);
    EXPECT_FALSE(hints->Enabled());
    EXPECT_FALSE(Shown(hints->FirstHint));
    EXPECT_FALSE(Shown(hints->SecondHint));
    EXPECT_FALSE(Shown(hints->ThirdHint));
    EXPECT_TRUE(Shown(hints->Recycler));
    EXPECT_FALSE(Shown(hints->Main));
    EXPECT_TRUE(Shown(hints->TruckChanges));
    EXPECT_FALSE(Shown(hints->WorlMap));
    // A full container does not start a flight: nothing of the tutorial runs.
    EXPECT_FALSE(hintCamera->Enabled());
    EXPECT_TRUE(follow->Enabled());
}

TEST_F(GameHintsTest, AFreshTutorialHidesTheFourPartsAndShowsTheFirstHint) {
    hints->ThirdHint->SetActive(true);
    pl->canMove = false;
    Frames(1);
    EXPECT_EQ(hints->currentTask, 0);
    for (const Ref<Node>* part : {&hints->Recycler, &hints->Main, &hints->TruckChanges, &hints->WorlMap}) {
        EXPECT_FALSE(Shown(*part)) << (*part)->name;
    }
    EXPECT_TRUE(Shown(hints->FirstHint));
    EXPECT_FALSE(Shown(hints->SecondHint));
    EXPECT_FALSE(Shown(hints->ThirdHint));
    // Task 0 frees the truck on every frame.
    EXPECT_TRUE(pl->canMove);
    pl->canMove = false;
    Frames(1);
    EXPECT_TRUE(pl->canMove);
}

// The 11th slot taken moves to task 1, whose check runs in the same frame: it moves on at once
// only when the first slot is empty at that moment.
TEST_F(GameHintsTest, TheEleventhSlotRevealsTheRecyclerAndTask1IsCheckedInTheSameFrame) {
    struct Case {
        const char* what;
        int from, to;  // the slots holding pieces
        int task;      // after the frame
    } cases[] = {
        {"ten pieces", 0, 9, 0},
        {"eleven pieces", 0, 10, 1},
        {"the first slot empty", 1, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty(Model(0));
        hints->currentTask = 0;
        hints->Recycler->SetActive(false);
        hints->Main->SetActive(false);
        hintCamera->SetEnabled(false);
        Frames(1);
        Fill(Model(0), c.from, c.to);
        Frames(1);
        EXPECT_EQ(hints->currentTask, c.task);
        EXPECT_EQ(Shown(hints->Recycler), c.task >= 1);
        EXPECT_EQ(Shown(hints->Main), c.task >= 2);
        EXPECT_EQ(hintCamera->Enabled(), c.task >= 1);
        EXPECT_EQ(pl->canMove, c.task == 0);
        EXPECT_EQ(Shown(hints->FirstHint), c.task == 0);
        EXPECT_EQ(Shown(hints->SecondHint), c.task == 1);
    }
}

TEST_F(GameHintsTest, TheContainerModelFollowsTheCapacityLevelByTheTutorialsOwnRule) {
    struct Case {
        int models, capacity, index;
    } cases[] = {
        {10, 0, 0}, {10, 3, 0}, {10, 4, 1}, {10, 39, 9}, {10, 40, 9}, {10, 1000000, 9},
        // Fewer than ten models: levels past the list take the last, as the truck shows it.
        {3, 11, 2}, {3, 12, 2}, {3, 39, 2}, {3, 40, 2},
        // A damaged save's negative level takes the first.
        {10, -9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.models) + " models, capacity " + std::to_string(c.capacity));
        SetModels(0, c.models);
        upgrades->capacityLevel = c.capacity;
        Frames(1);
        EXPECT_EQ(hints->_parent.Get(), Model(c.index));
    }
    // The current truck's list is the one read.
    SetModels(1, 4);
    game->CurrentTruckID = 1;
    upgrades->capacityLevel = 5;
    Frames(1);
    EXPECT_EQ(hints->_parent.Get(), Model(1, 1));
}

TEST_F(GameHintsTest, Task1WaitsOnTheModelStoredInTask0AfterACapacityUpgrade) {
    Frames(1);
    Fill(Model(0), 0, 10);
    Frames(1);
    ASSERT_EQ(hints->currentTask, 1);
    // A new model for the next four capacity levels, empty: the stored one still holds the pieces.
    upgrades->capacityLevel = 4;
    Frames(5);
    EXPECT_EQ(hints->currentTask, 1);
    EXPECT_EQ(hints->_parent.Get(), Model(0));
    Empty(Model(0));
    Frames(1);
    EXPECT_EQ(hints->currentTask, 2);
}

TEST_F(GameHintsTest, TheProgressOnlyCountsInTasks2And3AndIsComparedInDoublePrecision) {
    game->currentProgress = 0.9f;
    Frames(1);
    Fill(Model(0), 0, 10);
    Frames(30);
    // Far past 65 %, but the container has not been unloaded.
    EXPECT_EQ(hints->currentTask, 1);
    EXPECT_TRUE(hints->Enabled());
    Empty(Model(0));
    Frames(1);
    EXPECT_EQ(hints->currentTask, 4);

    struct Case {
        float progress;
        int task;  // 2 or 3 before the frame
        bool finishes;
    } cases[] = {
        {0.64f, 2, false},
        // 0.65f is just below 0.65 as a double.
        {0.65f, 2, false},
        {std::nextafter(0.65f, 1.0f), 2, true},
        {0.65f, 3, false},
        {std::nextafter(0.65f, 1.0f), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " in task " + std::to_string(c.task));
        hints->SetEnabled(true);
        hints->currentTask = c.task;
        game->currentProgress = c.progress;
        Frames(1);
        EXPECT_EQ(hints->currentTask, c.finishes ? 4 : c.task);
        EXPECT_EQ(hints->Enabled(), !c.finishes);
    }
}

TEST_F(GameHintsTest, FinishingShowsTheWorldMapAndIsSavedBeforeTheFlightEnds) {
    PlayToTask2();
    Frames(200);  // the main-area flight over
    ASSERT_FALSE(hintCamera->Enabled());
    ASSERT_TRUE(pl->canMove);
    game->currentProgress = 0.7f;
    Frames(1);
    EXPECT_EQ(hints->currentTask, 4);
    EXPECT_TRUE(Shown(hints->WorlMap));
    EXPECT_FALSE(pl->canMove);
    EXPECT_TRUE(hintCamera->Enabled());
    EXPECT_FALSE(hints->Enabled());
    EXPECT_TRUE(game->isTutorialpasses);
    // On disk already, while the camera still flies: leaving the level now keeps it passed.
    EXPECT_TRUE(SaveSystem::Load().isTutorialPasses);
    // The switch zone stays hidden until the level loads again.
    Frames(300);
    EXPECT_FALSE(Shown(hints->TruckChanges));
    EXPECT_TRUE(pl->canMove);
}

TEST_F(GameHintsTest, TheThirdHintIsKeptOffInEveryTask) {
    for (int task = 0; task <= 3; ++task) {
        SCOPED_TRACE(task);
        hints->currentTask = task;
        hints->ThirdHint->SetActive(true);
        Frames(1);
        EXPECT_FALSE(Shown(hints->ThirdHint));
        // Tasks 2 and 3 show no hint at all.
        if (task >= 2) {
            EXPECT_FALSE(Shown(hints->FirstHint));
            EXPECT_FALSE(Shown(hints->SecondHint));
        }
    }
}

}  // namespace
}  // namespace scoop::tutorialtest
