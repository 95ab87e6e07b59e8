#include <limits>

#include "collection/BackController.h"
#include "collection/TrashHolder.h"
#include "engine/core/Debug.h"
#include "state/RecordLimits.h"
#include "tests/support/LiveLevelFixture.h"

namespace scoop::collectiontest {

using test::CollectionTest;

namespace {

using TrashHolderTest = CollectionTest;

TEST_F(TrashHolderTest, SlotsFillTheGroundLayerFromCellOneThenStackInLayersOfTwelve) {
    TrashHolder* holder = AddContainerModel();
    holder->Fill();
    Node* slots = holder->_parent.Get();
    ASSERT_EQ(slots->ChildCount(), 41);

    struct Case {
        int slot;  // 1-based, in creation order
        Vec3 local;
    };
    // Cells 1 to 10 keep their own height; from the eleventh on the layer decides it.
    const Case cases[] = {
        {1, {1.0f, 0.1f, -1.0f}}, {10, {10.0f, 0.1f, -10.0f}}, {11, {11.0f, 0.0f, -11.0f}},
        {12, {0.0f, 0.4f, 0.0f}}, {13, {1.0f, 0.4f, -1.0f}},   {23, {11.0f, 0.4f, -11.0f}},
        {24, {0.0f, 0.8f, 0.0f}}, {41, {5.0f, 1.2f, -5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        const Vec3 p = slots->GetChild(c.slot - 1)->LocalPosition();
        EXPECT_FLOAT_EQ(p.x, c.local.x);
        EXPECT_FLOAT_EQ(p.y, c.local.y);
        EXPECT_FLOAT_EQ(p.z, c.local.z);
    }
}

TEST_F(TrashHolderTest, CapacityGivesTwoSlotsPerLevelAndFillNeverRemoves) {
    TrashHolder* holder = AddContainerModel();
    struct Case {
        int capacity;
        int slots;
    };
    // Filling goes up with the level and never comes down when the level is lower.
    const Case cases[] = {{0, 41}, {3, 47}, {1, 47}, {4, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        upgrades->capacityLevel = c.capacity;
        holder->Ready = true;
        holder->RecalculateSpace();
        EXPECT_EQ(holder->_parent->ChildCount(), c.slots);
        EXPECT_EQ(holder->space, c.slots);
        EXPECT_FALSE(holder->Ready);
    }
}

// Mended: a capacity level of 2^24 built 2^25 slots (45 s, 8 GB) and INT_MAX ran out of memory.
// However the level got there, the slots stop at those of the highest level play can reach.
TEST_F(TrashHolderTest, SlotsStopAtTheHighestReachableCapacity) {
    TrashHolder* holder = AddContainerModel();
    upgrades->capacityLevel = INT32_MAX;
    holder->RecalculateSpace();
    EXPECT_EQ(holder->space, 2 * RecordLimits::MaxCapacityLevel + 41);
}

TEST_F(TrashHolderTest, ContainerAtCapacityZeroAcceptsFortyPiecesWhileTwoSlotsAreFree) {
    TrashHolder* holder = AddContainerModel();
    holder->Fill();
    int accepted = 0;
    while (holder->CheckSpace(1)) {
        scene->CreateNode("Piece", holder->FindFreeSpace());
        ++accepted;
    }
    EXPECT_EQ(accepted, 40);
    EXPECT_EQ(FreeSlots(*holder), 1);
    EXPECT_NE(holder->FindFreeSpace(), nullptr);
}

TEST_F(TrashHolderTest, RoomCheckNeedsMoreFreeSlotsThanAsked) {
    TrashHolder* holder = AddContainerModel();
    holder->Fill();
    struct Case {
        int count;
        int free;
        bool room;
    };
    ASSERT_TRUE(HudDrivesFullLabel());
    const Case cases[] = {{1, 2, true}, {1, 1, false}, {1, 0, false}, {10, 11, true}, {10, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", free " + std::to_string(c.free));
        Empty(*holder);
        Occupy(*holder, c.free);
        ASSERT_EQ(FreeSlots(*holder), c.free);
        ui->ActivateFullTextCanva(c.room);
        EXPECT_EQ(holder->CheckSpace(c.count), c.room);
        // Room hides the full label, no room shows it.
        EXPECT_EQ(FullShown(), !c.room);
    }
}

TEST_F(TrashHolderTest, FreeSlotCountMinusAskedCountSaturatesInsteadOfOverflowing) {
    TrashHolder* holder = AddContainerModel();
    holder->Fill();
    Occupy(*holder, 3);
    EXPECT_EQ(holder->CheckSpaceCount(5), 2);
    EXPECT_EQ(holder->CheckSpaceCount(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
    EXPECT_FALSE(holder->CheckSpace(std::numeric_limits<int>::max()));
    EXPECT_TRUE(holder->CheckSpace(std::numeric_limits<int>::min()));
}

// Each fixed step the active holder re-checks its room: threshold 10 on the claw truck, 1 on
// the shovel truck; the HUD's full label follows the check.
TEST_F(TrashHolderTest, ClawTruckWarnsAtTenFreeSlotsShovelTruckOnlyAtOne) {
    TrashHolder* holder = AddContainerModel(0);
    holder->Fill();
    ASSERT_TRUE(HudDrivesFullLabel());
    struct Case {
        int truck;
        int free;
        bool room;
    };
    const Case cases[] = {{1, 11, true}, {1, 10, false}, {0, 10, true},
                          {0, 2, true},  {0, 1, false},  {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("truck " + std::to_string(c.truck) + ", free " + std::to_string(c.free));
        game->CurrentTruckID = c.truck;
        Empty(*holder);
        Occupy(*holder, c.free);
        ASSERT_EQ(FreeSlots(*holder), c.free);
        // Start from the opposite label so that a missing call shows.
        ui->ActivateFullTextCanva(c.room);
        Frames(2);  // at least one fixed step
        EXPECT_EQ(holder->isSpace, c.room);
        EXPECT_EQ(FullShown(), !c.room);
    }
}

TEST_F(TrashHolderTest, PieceWhoseDestructionIsPendingStillHoldsItsSlotUntilTheFrameEnds) {
    TrashHolder* holder = AddContainerModel();
    holder->Fill();
    Occupy(*holder, 2);
    Node* piece = scene->CreateNode("Piece", holder->FindFreeSpace());
    piece->Destroy();
    EXPECT_EQ(FreeSlots(*holder), 1);
    EXPECT_FALSE(holder->CheckSpace(1));
    scene->FlushDestroyed();
    EXPECT_TRUE(holder->CheckSpace(1));
}

TEST_F(TrashHolderTest, TooShortCellTableStopsFillingWithALogLineInsteadOfReadingPastIt) {
    TrashHolder* holder = AddContainerModel();
    holder->pos = TrashHolder().pos;  // the nine default cells
    LogCapture log;
    holder->Fill();
    // Slots 1 to 8 have cells; the ninth would need cell 9.
    EXPECT_EQ(holder->_parent->ChildCount(), 9);
    EXPECT_TRUE(log.Contains("no layout cell 9"));
}

TEST_F(TrashHolderTest, ClearSpaceFillsAnEmptyParentAndThenOnlyWhileReady) {
    TrashHolder* holder = AddContainerModel();
    holder->ClearSpace();
    EXPECT_TRUE(holder->Ready);
    EXPECT_EQ(holder->_parent->ChildCount(), 41);
    upgrades->capacityLevel = 1;
    holder->Ready = false;
    holder->ClearSpace();
    EXPECT_EQ(holder->_parent->ChildCount(), 41);
    holder->Ready = true;
    holder->ClearSpace();
    EXPECT_EQ(holder->_parent->ChildCount(), 43);
}

TEST_F(TrashHolderTest, BackControllerFindsTheFirstChildWithoutChildren) {
    Node* back = scene->CreateNode("Back");
    auto* finder = back->AddComponent<BackController>();
    EXPECT_EQ(finder->GetSpace(), nullptr);
    Node* a = scene->CreateNode("A", back);
    Node* b = scene->CreateNode("B", back);
    Node* c = scene->CreateNode("C", back);
    scene->CreateNode("Held", a);
    EXPECT_EQ(finder->GetSpace(), b);
    scene->CreateNode("Held", b);
    EXPECT_EQ(finder->GetSpace(), c);
    scene->CreateNode("Held", c);
    EXPECT_EQ(finder->GetSpace(), nullptr);
}

}  // namespace
}  // namespace scoop::collectiontest
