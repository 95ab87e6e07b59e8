#include "RecyclingFixture.h"

namespace scoop::recyclingtest {
namespace {

class TruckControllerTest : public RecyclingTest {
protected:
    void SetUp() override {
        RecyclingTest::SetUp();
        truck = MakeNode("Truck");
        truck->tag = "Player";
        controller = truck->AddComponent<TruckController>();
        Node* recycler = MakeNode("Recycler");
        recycler->tag = "Recycle";
        volume = recycler->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        intake = MakeNode("Intake", recycler);
        intake->SetPosition(Vec3{8.0f, 1.0f, 0.0f});
        recycler->AddComponent<SimpleRecycleController>()->startPosition = intake;
    }

    void Enter() { controller->OnTriggerEnter(*volume); }
    void Leave() { controller->OnTriggerExit(*volume); }

    // The pieces sent on their way since the last call, in the order they were sent.
    std::vector<std::string> NewlySent(Node* slotParent) {
        std::vector<std::string> sent;
        for (int i = 0; i < slotParent->ChildCount(); ++i) {
            Node* slot = slotParent->GetChild(i);
            if (slot->ChildCount() == 0) continue;
            Node* piece = slot->GetChild(0);
            if (piece->GetComponent<BezierMover>() && seen.insert(piece->name).second) sent.push_back(piece->name);
        }
        return sent;
    }

    Node* PieceIn(Node* slotParent, int slot) { return slotParent->GetChild(slot)->GetChild(0); }

    // A piece taken into `slot` as the shovel takes it: made the slot's child, flying in from
    // beside the truck.
    Node* Take(Node* slot, const std::string& name) {
        Node* piece = MakeNode(name, slot);
        piece->tag = "Garbage";
        piece->SetPosition(slot->Position() + Vec3{3.0f, 0.0f, 0.0f});
        auto* mover = piece->AddComponent<BezierMover>();
        mover->_target = slot;
        mover->_stage = 1;
        mover->Move();
        return piece;
    }

    Node* truck = nullptr;
    TruckController* controller = nullptr;
    BoxCollider* volume = nullptr;
    Node* intake = nullptr;
    std::set<std::string> seen;
};

TEST_F(TruckControllerTest, FullContainerIsSentLastSlotFirstOnePerFrameThenStops) {
    Node* slots = MakeContainer(truck, 41, 40);
    LogCapture log;
    Enter();
    Frames(1);  // the routine starts and waits before the first piece
    EXPECT_FALSE(controller->CanRecycle());
    EXPECT_TRUE(NewlySent(slots).empty());
    for (int i = 39; i >= 0; --i) {
        Frames(1);
        const std::vector<std::string> expected{"Piece" + std::to_string(i)};
        ASSERT_EQ(NewlySent(slots), expected) << "frame for slot " << i;
        Node* piece = PieceIn(slots, i);
        auto* mover = piece->GetComponent<BezierMover>();
        EXPECT_EQ(mover->_stage, 2);
        EXPECT_EQ(mover->_target.Get(), intake);
        EXPECT_EQ(mover->_parent.Get(), intake);
        EXPECT_TRUE(piece->GetComponent<SphereCollider>()->Enabled());
        // The piece stays in its slot until its flight ends.
        EXPECT_EQ(piece->Parent(), slots->GetChild(i));
    }
    Frames(3);
    EXPECT_TRUE(NewlySent(slots).empty());

    // The unloading ends only when the first slot, released last, is empty: its piece has
    // reached the intake.
    Node* firstSlot = slots->GetChild(0);
    int emptiedAt = -1;
    int stoppedAt = -1;
    for (int frame = 0; frame < 120 && stoppedAt < 0; ++frame) {
        Frames(1);
        if (emptiedAt < 0 && firstSlot->ChildCount() == 0) emptiedAt = frame;
        if (log.Count("Stopped") > 0) stoppedAt = frame;
    }
    ASSERT_GE(emptiedAt, 0);
    // The slot may empty after the truck's tick in a frame; the next tick notices.
    EXPECT_TRUE(stoppedAt == emptiedAt || stoppedAt == emptiedAt + 1) << emptiedAt << " " << stoppedAt;
    Frames(5);
    EXPECT_EQ(log.Count("Stopped"), 1);
    EXPECT_EQ(log.Count("Can i recycle? + -True"), 1);
    const auto& lines = log.Lines();
    auto stopped = std::find(lines.begin(), lines.end(), "Stopped");
    ASSERT_NE(stopped, lines.end());
    ASSERT_NE(stopped + 1, lines.end());
    EXPECT_EQ(*(stopped + 1), "Can i recycle? + -True");
    EXPECT_TRUE(controller->CanRecycle());
    EXPECT_EQ(intake->ChildCount(), 40);
}

TEST_F(TruckControllerTest, LeavingInTheStepOfEnteringCancelsTheRequest) {
    Node* slots = MakeContainer(truck, 41, 5);
    LogCapture log;
    Enter();
    Leave();
    Frames(10);
    EXPECT_TRUE(NewlySent(slots).empty());
    EXPECT_TRUE(controller->CanRecycle());
    EXPECT_FALSE(controller->RecycleRequest);
    EXPECT_EQ(log.Count("Stopped"), 0);
}

TEST_F(TruckControllerTest, EnteringWithAnEmptyContainerIsReadyAgainInTheSameFrame) {
    MakeContainer(truck, 41, 0);
    LogCapture log;
    Enter();
    Frames(1);
    EXPECT_TRUE(controller->CanRecycle());
    EXPECT_EQ(log.Count("Stopped"), 1);
    EXPECT_EQ(log.Count("Can i recycle? + -True"), 1);
    Frames(5);
    EXPECT_EQ(log.Count("Stopped"), 1);
}

TEST_F(TruckControllerTest, DrivingOutAndInDuringTheUnloadingRaisesNoNewRequest) {
    Node* slots = MakeContainer(truck, 41, 3);
    LogCapture log;
    Enter();
    Frames(2);
    Leave();
    Enter();
    EXPECT_FALSE(controller->RecycleRequest);
    Frames(3);
    EXPECT_EQ(NewlySent(slots).size(), 3u);
    Frames(60);
    EXPECT_EQ(log.Count("Stopped"), 1);
    // Out of the volume: a piece taken now waits for the next entry.
    Leave();
    Node* late = MakeNode("Late", slots->GetChild(0));
    Frames(5);
    EXPECT_EQ(late->GetComponent<BezierMover>(), nullptr);
    EXPECT_EQ(log.Count("Stopped"), 1);
    Enter();
    Frames(2);
    EXPECT_NE(late->GetComponent<BezierMover>(), nullptr);
}

TEST_F(TruckControllerTest, CapacityUpgradeDuringTheUnloadingKeepsEmptyingTheFirstModel) {
    Node* first = MakeContainer(truck, 41, 6);
    Node* second = MakeContainer(truck, 49, 0);
    Enter();
    Frames(3);
    EXPECT_EQ(NewlySent(first).size(), 2u);
    upgrades->capacityLevel = 4;  // the second model is the active one from now on
    Frames(4);
    EXPECT_EQ(NewlySent(first).size(), 4u);
    EXPECT_EQ(controller->_parent.Get(), first);
    EXPECT_EQ(second->ChildCount(), 49);
}

// Mended: a container hidden by a capacity upgrade in the middle of an unloading keeps its
// pieces, and their flights stand still with it; the truck then waited for them for good and
// never unloaded again on that level.
TEST_F(TruckControllerTest, AnUnloadingThatCanNoLongerFinishEndsAndTheNextEntryUnloads) {
    Node* first = MakeContainer(truck, 41, 6);
    Node* second = MakeContainer(truck, 49, 0);
    Enter();
    Frames(3);
    ASSERT_EQ(NewlySent(first).size(), 2u);
    upgrades->capacityLevel = 4;  // the upgrade shows the second model and hides the first
    first->Parent()->SetActive(false);
    LogCapture log;
    Frames(90);
    EXPECT_TRUE(controller->CanRecycle());
    EXPECT_EQ(log.Count("Stopped"), 1);
    // The hidden pieces stay where they are; what the new container took is unloaded.
    MakeNode("Taken", second->GetChild(0))->tag = "Garbage";
    Leave();
    Enter();
    EXPECT_EQ(controller->_parent.Get(), second);
    Frames(3);
    EXPECT_EQ(NewlySent(second), (std::vector<std::string>{"Taken"}));
    Frames(60);
    EXPECT_TRUE(controller->CanRecycle());
    EXPECT_EQ(second->GetChild(0)->ChildCount(), 0);
    int hidden = 0;
    for (int i = 0; i < first->ChildCount(); ++i) hidden += first->GetChild(i)->ChildCount();
    EXPECT_EQ(hidden, 6);
}

// Mended: a piece taken while the truck stood in the recycler (one landing in the first slot as
// the last piece left it, one in a slot the routine had passed, one after the unloading had
// ended) stayed in the container, and nothing more was unloaded until the truck drove out and
// in again. Standing in the recycler now empties the container whatever was taken when.
TEST_F(TruckControllerTest, PiecesTakenWhileStandingInTheRecyclerAreUnloadedWithoutLeaving) {
    enum class When { AsTheFirstSlotEmpties, IntoAPassedSlot, AfterTheUnloading };
    struct Case {
        const char* name;
        When when;
        int pieces;
    };
    const Case cases[] = {
        {"as the first slot empties", When::AsTheFirstSlotEmpties, 1},
        {"into a passed slot", When::IntoAPassedSlot, 5},
        {"after the unloading", When::AfterTheUnloading, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        upgrades->TruckIdContainers.clear();
        Node* slots = MakeContainer(truck, 41, c.pieces);
        const int before = intake->ChildCount();
        LogCapture log;
        Enter();
        Node* taken = nullptr;
        for (int frame = 0; frame < 300 && !taken; ++frame) {
            Frames(1);
            switch (c.when) {
                case When::AsTheFirstSlotEmpties:
                    if (slots->GetChild(0)->ChildCount() == 0) taken = Take(slots->GetChild(0), "Taken");
                    break;
                case When::IntoAPassedSlot:
                    // The routine goes from the last slot down: the first free one is passed
                    // once slot 3's piece is on its way.
                    if (PieceIn(slots, 3)->GetComponent<BezierMover>())
                        taken = Take(slots->GetChild(c.pieces), "Taken");
                    break;
                case When::AfterTheUnloading:
                    if (log.Count("Stopped") == 1) taken = Take(slots->GetChild(0), "Taken");
                    break;
            }
        }
        ASSERT_NE(taken, nullptr);
        Frames(180);
        EXPECT_EQ(taken->Parent(), intake);
        EXPECT_EQ(intake->ChildCount() - before, c.pieces + 1);
        EXPECT_TRUE(controller->CanRecycle());
        Leave();
        Frames(1);
    }
}

// A container hidden in the middle of an unloading (the other truck taken) holds pieces that
// are already on their way; shown again, each keeps its one flight, also when the truck enters
// the recycler again and a new unloading runs over them.
TEST_F(TruckControllerTest, PiecesAlreadyOnTheirWayKeepTheirOneFlight) {
    Node* slots = MakeContainer(truck, 41, 4);
    Enter();
    Frames(3);
    ASSERT_EQ(NewlySent(slots).size(), 2u);
    slots->Parent()->SetActive(false);
    Frames(30);
    Leave();
    slots->Parent()->SetActive(true);
    Enter();
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        for (int i = 0; i < 4; ++i) {
            Node* piece = scene->Find("Piece" + std::to_string(i));
            ASSERT_NE(piece, nullptr);
            EXPECT_LE(piece->GetComponents<BezierMover>().size(), 1u) << piece->name << " at frame " << frame;
        }
    }
    EXPECT_EQ(intake->ChildCount(), 4);
    EXPECT_TRUE(controller->CanRecycle());
}

// Entering again mid-unloading swaps the slot parent under the running routine; indices past
// the new one's end hold nothing and the routine must come to its end without touching them.
TEST_F(TruckControllerTest, ReentryWithASmallerModelMidUnloadingSkipsMissingSlots) {
    Node* first = MakeContainer(truck, 41, 40);
    Node* second = MakeContainer(truck, 3, 2);
    Enter();
    Frames(3);
    EXPECT_EQ(NewlySent(first).size(), 2u);
    upgrades->capacityLevel = 4;
    Leave();
    Enter();
    EXPECT_EQ(controller->_parent.Get(), second);
    Frames(5);
    // Only the new model's two pieces go; the old model's remaining pieces are left alone.
    EXPECT_EQ(NewlySent(second).size(), 2u);
    EXPECT_TRUE(NewlySent(first).empty());
    Frames(60);
    EXPECT_TRUE(controller->CanRecycle());
}

TEST_F(TruckControllerTest, OnlyRecyclerVolumesRaiseARequest) {
    MakeContainer(truck, 41, 1);
    Node* other = MakeNode("Fence");
    other->tag = "Untagged";
    auto* fence = other->AddComponent<BoxCollider>();
    controller->OnTriggerEnter(*fence);
    EXPECT_FALSE(controller->RecycleRequest);
    Enter();
    controller->OnTriggerExit(*fence);
    EXPECT_TRUE(controller->RecycleRequest);
}

// Mended: a "Recycle" volume without its controller cleared the intake, and the pieces of the
// next unloading were sent nowhere and never left their slots.
TEST_F(TruckControllerTest, AVolumeWithoutItsControllerKeepsThePreviousIntake) {
    Node* slots = MakeContainer(truck, 41, 3);
    Node* bare = MakeNode("BareRecycler");
    bare->tag = "Recycle";
    auto* bareVolume = bare->AddComponent<BoxCollider>();
    bareVolume->isTrigger = true;

    Enter();
    Leave();
    controller->OnTriggerEnter(*bareVolume);
    EXPECT_EQ(controller->Recycle.Get(), intake);
    Frames(120);
    EXPECT_EQ(slots->GetChild(0)->ChildCount(), 0) << "the container was unloaded";
    EXPECT_EQ(intake->ChildCount(), 3);
    EXPECT_TRUE(controller->CanRecycle());
}

}  // namespace
}  // namespace scoop::recyclingtest
