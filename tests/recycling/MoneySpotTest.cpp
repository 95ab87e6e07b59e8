/*
 * Checks how a money spot empties its stack once the player's truck is in reach. A run takes one
 * frame to start, then releases one child per frame from the end of the child list, and goes on
 * until the spot is empty wherever the truck is by then. Released notes fly to the icon and pay
 * the income value on arrival. The tests count frames against this sequence, so a change in its
 * timing shows up in several of them.
 */
#include "RecyclingFixture.h"
#include "upgrades/SpecialMoneyController.h"

namespace scoop::recyclingtest {
namespace {

class MoneySpotTest : public RecyclingTest {
protected:
    void SetUp() override {
        RecyclingTest::SetUp();
        truck = MakeNode("Truck");
        truck->tag = "Player";
        game->Player = truck;
        spotNode = MakeNode("MoneySpot");
        spotNode->SetPosition(Vec3{0.0f, 0.0f, 30.0f});
        icon = MakeNode("MoneyIcon");
        icon->SetPosition(Vec3{0.0f, 10.0f, 30.0f});
        spot = spotNode->AddComponent<MoneySpotController>();
        spot->MoneyIcon = icon;
    }

    // Names count upwards in child order, so the highest number is the last child and the first to
    // leave.
    void Stack(int count) {
        for (int n = 0; n < count; ++n) MakeNode("Note" + std::to_string(n), spotNode);
    }
    // The offset is along x alone, which makes the argument the exact distance between truck and
    // spot.
    void TruckAt(float distance) { truck->SetPosition(spotNode->Position() + Vec3{distance, 0.0f, 0.0f}); }

    // The notes that left the spot this frame, in the order they left.
    std::vector<std::string> ReleasedInFrame() {
        // Names are copied before the frame and looked up afterwards, so they must be unique: a
        // remaining note of the same name would hide one that left.
        std::vector<std::string> before;
        for (int i = 0; i < spotNode->ChildCount(); ++i) before.push_back(spotNode->GetChild(i)->name);
        Frames(1);
        std::vector<std::string> gone;
        for (const std::string& name : before) {
            bool still = false;
            for (int i = 0; i < spotNode->ChildCount(); ++i) still = still || spotNode->GetChild(i)->name == name;
            if (!still) gone.push_back(name);
        }
        return gone;
    }

    Node* truck = nullptr;
    Node* spotNode = nullptr;
    Node* icon = nullptr;
    MoneySpotController* spot = nullptr;
};

TEST_F(MoneySpotTest, ReachIsFiveUnitsInclusive) {
    struct Case {
        float distance;
        bool starts;
    };
    for (const Case c : {Case{5.0f, true}, Case{5.01f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.distance);
        // Clears what an earlier case left behind, such as the three notes of the 5.01 case. It
        // walks backwards because detaching a child shifts the indices after it.
        for (int i = spotNode->ChildCount() - 1; i >= 0; --i) spotNode->GetChild(i)->SetParent(nullptr);
        Stack(3);
        TruckAt(c.distance);
        Frames(1);
        EXPECT_EQ(!spot->CanStart(), c.starts);
        EXPECT_EQ(spot->cm, c.starts ? 3 : 0);
        Frames(5);
        EXPECT_EQ(spotNode->ChildCount(), c.starts ? 0 : 3);
        // Reset by hand so that a case which must not start can expect 0 whatever the previous run
        // left here.
        spot->cm = 0;
    }
}

TEST_F(MoneySpotTest, TwentyNotesLeaveInTwentyFramesLatestFirst) {
    Stack(20);
    TruckAt(2.0f);
    Frames(1);  // the run starts and waits
    EXPECT_EQ(spot->cm, 20);
    // Comparing with a one-element list checks both the order and that exactly one note leaves per
    // frame.
    for (int n = 19; n >= 0; --n) {
        const std::vector<std::string> expected{"Note" + std::to_string(n)};
        ASSERT_EQ(ReleasedInFrame(), expected);
    }
    EXPECT_EQ(spotNode->ChildCount(), 0);
    Frames(1);
    EXPECT_TRUE(spot->CanStart());
}

TEST_F(MoneySpotTest, ReleasedNoteFliesToTheIconFromTheSceneRoot) {
    Stack(1);
    TruckAt(1.0f);
    Node* note = spotNode->GetChild(0);
    note->SetLocalScale(Vec3{2.0f});
    // The first frame starts the run and the second releases the note.
    Frames(2);
    EXPECT_EQ(note->Parent(), nullptr);
    auto* flight = note->GetComponent<SpecialMoneyController>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->_target.Get(), icon);
    // The note is destroyed on landing, so only the Ref may be asked about it after the flight.
    Ref<Node> noteRef = note;
    Frames(10);
    EXPECT_FALSE(noteRef);
}

TEST_F(MoneySpotTest, DrivingAwayDoesNotStopARunAndLateNotesAreTakenToo) {
    Stack(10);
    TruckAt(4.0f);
    // One starting frame and three releases leave seven notes. The late one makes eight, so eleven
    // leave in total although the run began with ten.
    Frames(4);
    TruckAt(100.0f);
    MakeNode("Late", spotNode);
    Frames(10);
    EXPECT_EQ(spotNode->ChildCount(), 0);
    Frames(1);
    EXPECT_TRUE(spot->CanStart());
    // Out of reach now: new notes stay.
    Stack(2);
    Frames(5);
    EXPECT_EQ(spotNode->ChildCount(), 2);
}

TEST_F(MoneySpotTest, AdvertIsAskedFromTheSecondLevelOnOncePerRun) {
    for (int maxReached : {0, 1}) {
        SCOPED_TRACE(maxReached);
        sdk->ClearCalls();
        game->maxReachedLvl = maxReached;
        Stack(3);
        TruckAt(1.0f);
        Frames(10);
        // The loop value doubles as the expected number of requests: none at 0, one at 1. The
        // assertion also keeps back() below from reading an empty list.
        ASSERT_EQ(sdk->Count(RecordingSdk::CallKind::ShowInterstitial), maxReached);
        if (maxReached == 1) {
            const RecordingSdk::Call& call = sdk->Calls().back();
            EXPECT_EQ(call.delaySeconds, -1.0);
            EXPECT_FALSE(call.forced);
            EXPECT_FALSE(call.hasAction);
        }
    }
}

TEST_F(MoneySpotTest, EmptySpotStartsNothing) {
    // The truck stands right on the spot, so the missing notes are the only reason not to start.
    TruckAt(0.0f);
    Frames(3);
    EXPECT_TRUE(spot->CanStart());
    EXPECT_EQ(sdk->Count(RecordingSdk::CallKind::ShowInterstitial), 0);
    EXPECT_EQ(spot->cm, 0);
}

TEST_F(MoneySpotTest, EachReleasedNoteIsCreditedWithTheIncomeValue) {
    upgrades->capacityLevel = 1;  // 0.8 + 0.7 = 1.5, credited as 2
    game->money = 0;
    Stack(20);
    TruckAt(1.0f);
    // Covers the starting frame, twenty releases and the last note's flight; 20 notes at 2 each
    // make 40.
    Frames(60);
    EXPECT_EQ(game->money, 40);
}

TEST_F(MoneySpotTest, ARunPlaysTheMoneySoundOnce) {
    Stack(5);
    TruckAt(1.0f);
    // Long enough for the start and all five releases, so a sound played per note would be counted
    // five times.
    Frames(10);
    EXPECT_EQ(audio->CountOf("MoneySound"), 1);
}

}  // namespace
}  // namespace scoop::recyclingtest
