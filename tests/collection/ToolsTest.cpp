/*
 * Checks how the truck's tools pick up what touches them and how the claw arm aims. The pick-up
 * tests build a tool with a filled container and mostly hand a collider straight to its trigger
 * handler, then look at slot, mover and animator; one test goes through the physics step instead.
 * A taken piece becomes a child of its slot at once, and a BezierMover then flies it there. The
 * arm tests set a target or let the trigger handler choose one, and read the segment rotations
 * after engine frames.
 */
#include <cmath>

#include "collection/BezierMover.h"
#include "collection/ManipulatorController.h"
#include "collection/NewManipulatorController.h"
#include "collection/ShowelController.h"
#include "collection/SimpleTrashController.h"
#include "engine/physics/Collider.h"
#include "tests/support/LiveLevelFixture.h"
#include "upgrades/BonusMoneyController.h"

namespace scoop::collectiontest {

using test::CollectionTest;

namespace {

// The shovel and the claw behave alike; every pick-up case runs for both.
struct Tool {
    const char* name;
    int truckId;
    // Animator state that a pick-up has to start.
    const char* state;
};
// The shovel has to stay first: tests that need just one tool take kTools[0].
const Tool kTools[] = {{"shovel", 0, "Work"}, {"claw", 1, "ManipAnim"}};

class ToolsTest : public CollectionTest {
protected:
    // The tool of the given truck on a node of its own, with its animator, and a filled
    // container model for that truck.
    Behaviour* MakeTool(const Tool& tool) {
        // Tool and container must belong to the same truck id, so the current id is set before
        // either is built.
        game->CurrentTruckID = tool.truckId;
        holder = AddContainerModel(tool.truckId);
        holder->Fill();
        Node* node = scene->CreateNode(tool.name, truck);
        animator = MakeAnimator(node, Controller({"Idle", "Work", "ManipAnim"}));
        auto* box = node->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(2.0f);
        box->Refresh();  // shape changes after the collider woke
        // Id 0 builds the shovel, any other id the claw. The shovel gets its animator by hand and
        // has not run a frame yet when it is returned; the claw has run one.
        if (tool.truckId == 0) {
            auto* shovel = node->AddComponent<ShowelController>();
            shovel->showelAnimator = animator;
            return shovel;
        }
        auto* claw = node->AddComponent<ManipulatorController>();
        Frames(1);  // the claw takes its animator at start
        EXPECT_EQ(claw->_animator.Get(), animator);
        return claw;
    }

    // Carries all that a pick-up needs: the tag, the SimpleTrashController that remembers being
    // collected, and a collider to hand to the tool.
    Node* MakePiece(Vec3 position) {
        Node* piece = scene->CreateNode("Piece");
        piece->tag = "Garbage";
        piece->SetPosition(position);
        piece->AddComponent<SimpleTrashController>();
        piece->AddComponent<SphereCollider>();
        return piece;
    }

    // Calls the handler without physics, so no frame passes and the distance to the tool does not
    // matter. The other node must have a collider, as it is dereferenced unchecked.
    static void Enter(Behaviour& tool, Node& other) { tool.OnTriggerEnter(*other.GetComponent<Collider>()); }

    // Holder and animator belong to the tool built last; each MakeTool call replaces them.
    TrashHolder* holder = nullptr;
    Animator* animator = nullptr;
};

TEST_F(ToolsTest, TwoFreeSlotsTakeOnePieceAndRefuseTheNextUntilThereIsRoomAgain) {
    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.name);
        Behaviour* tool = MakeTool(t);
        // A tool takes a piece only while more than one slot is free. With two free the first
        // piece fits; it fills its slot at once, before it has landed, and the second is refused
        // although one slot is left.
        Occupy(*holder, 2);
        Node* firstFree = holder->FindFreeSpace();
        Node* a = MakePiece({3.0f, 0.0f, 3.0f});
        Node* b = MakePiece({4.0f, 0.0f, 3.0f});

        Enter(*tool, *a);
        EXPECT_TRUE(a->GetComponent<SimpleTrashController>()->collected);
        EXPECT_EQ(a->Parent(), firstFree);
        EXPECT_FLOAT_EQ(a->Position().x, 3.0f);  // it flies from where it lay
        auto* mover = a->GetComponent<BezierMover>();
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->_target.Get(), firstFree);
        EXPECT_EQ(mover->_stage, 1);
        EXPECT_TRUE(mover->moving);
        EXPECT_TRUE(animator->CurrentStateIs(t.state));
        // Behaviour has no _parent, so the node's name, set from the tool's name, picks the class
        // to cast to.
        EXPECT_EQ(tool->GetNode()->name == "shovel"
                      ? static_cast<ShowelController*>(tool)->_parent.Get()
                      : static_cast<ManipulatorController*>(tool)->_parent.Get(),
                  holder->GetNode());

        // Puts the animator back, so that the check after the refusal shows that a refused piece
        // starts no work animation.
        animator->Play("Idle");
        Enter(*tool, *b);
        EXPECT_FALSE(b->GetComponent<SimpleTrashController>()->collected);
        EXPECT_EQ(b->Parent(), nullptr);
        EXPECT_EQ(b->GetComponent<BezierMover>(), nullptr);
        EXPECT_TRUE(animator->CurrentStateIs("Idle"));

        // Unloading one held piece makes room: the refused piece is taken when it comes again.
        holder->_parent->GetChild(0)->GetChild(0)->SetParent(nullptr);
        // Slot 0 and one slot at the end are free now, which is two again. The search runs from
        // the front, so the piece goes to slot 0.
        Enter(*tool, *b);
        EXPECT_TRUE(b->GetComponent<SimpleTrashController>()->collected);
        EXPECT_EQ(b->Parent(), holder->_parent->GetChild(0));

        // Longer than the 40 or 41 frames of a flight, so the piece has landed.
        Frames(45);
        EXPECT_EQ(a->Parent(), firstFree);
        EXPECT_LT(math::SqrDistance(a->Position(), firstFree->Position()), 1e-10f);
        truck->SetActive(false);  // the next case brings its own truck parts
        truck = scene->CreateNode("Truck");
        // Otherwise the shovel's container would still be listed while the claw is tested.
        upgrades->TruckIdContainers.clear();
    }
}

TEST_F(ToolsTest, CollectedPieceIsNeverTakenAgain) {
    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.name);
        Behaviour* tool = MakeTool(t);
        Node* piece = MakePiece({1.0f, 0.0f, 1.0f});
        Enter(*tool, *piece);
        Node* slot = piece->Parent();
        ASSERT_NE(slot, nullptr);
        // The second contact must not start another flight or use up another slot: one mover, and
        // 41 - 1 = 40 slots free.
        Enter(*tool, *piece);
        EXPECT_EQ(piece->Parent(), slot);
        EXPECT_EQ(piece->GetComponents<BezierMover>().size(), 1u);
        EXPECT_EQ(FreeSlots(*holder), 40);
        truck->SetActive(false);
        truck = scene->CreateNode("Truck");
        upgrades->TruckIdContainers.clear();
    }
}

TEST_F(ToolsTest, BonusMoneyIsPickedUpAlsoWhenTheContainerIsFull) {
    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.name);
        Behaviour* tool = MakeTool(t);
        // One free slot already counts as full for garbage, so this is the state in which a piece
        // would be refused.
        Occupy(*holder, 1);
        Node* bonus = scene->CreateNode("Bonus");
        bonus->tag = "BonusMoney";
        auto* money = bonus->AddComponent<BonusMoneyController>();
        money->SetEnabled(false);  // its flight is not what this test is about
        bonus->AddComponent<SphereCollider>();
        Enter(*tool, *bonus);
        EXPECT_TRUE(money->_imTaked);
        EXPECT_TRUE(animator->CurrentStateIs(t.state));
        // Bonus money takes no slot, which is why a full container does not matter to it.
        EXPECT_EQ(bonus->Parent(), nullptr);
        truck->SetActive(false);
        truck = scene->CreateNode("Truck");
        upgrades->TruckIdContainers.clear();
    }
}

TEST_F(ToolsTest, PieceDrivenIntoTheShovelVolumeIsTakenThroughTheTriggerStep) {
    MakeTool(kTools[0]);
    Node* piece = MakePiece({10.0f, 0.0f, 0.0f});
    // The piece lies 10 away from a box of size 2, so frames alone must not collect it.
    Frames(3);
    EXPECT_FALSE(piece->GetComponent<SimpleTrashController>()->collected);
    // Now the piece is only 0.5 from the middle of the box. Several frames follow so that a
    // physics step can notice the overlap and report it.
    truck->SetPosition({9.5f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_TRUE(piece->GetComponent<SimpleTrashController>()->collected);
    EXPECT_EQ(piece->Parent(), holder->_parent->GetChild(0));
}

TEST_F(ToolsTest, UntaggedAndUnmarkedNodesAreLeftAlone) {
    Behaviour* tool = MakeTool(kTools[0]);
    Node* stone = MakePiece({1.0f, 0.0f, 0.0f});
    // Has the component but not the tag; the bare node further down has the tag but not the
    // component. A pick-up needs both.
    stone->tag = "Untagged";
    Enter(*tool, *stone);
    EXPECT_EQ(stone->Parent(), nullptr);
    EXPECT_TRUE(animator->CurrentStateIs("Idle"));

    Node* bare = scene->CreateNode("Bare");
    bare->tag = "Garbage";
    bare->AddComponent<SphereCollider>();
    Enter(*tool, *bare);
    EXPECT_EQ(bare->Parent(), nullptr);
    // All 41 slots of the filled container are still free.
    EXPECT_EQ(FreeSlots(*holder), 41);
}

// The claw arm: three segments turned by the cosine of the distance ratio.
class ArmTest : public CollectionTest {
protected:
    // The three segments are nested, so each turn carries the segments after it along, as in a
    // real arm.
    void SetUp() override {
        CollectionTest::SetUp();
        Node* armNode = scene->CreateNode("Arm");
        arm = armNode->AddComponent<NewManipulatorController>();
        Node* first = scene->CreateNode("First", armNode);
        // Beside the segments, so that its world box keeps its depth whatever their pose.
        Node* ff = scene->CreateNode("FirstBox", armNode);
        box = ff->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // With this depth of 3 the arm's full reach is 6, the divisor in the angle cases.
        box->size = {0.5f, 0.5f, 3.0f};
        box->Refresh();
        Node* second = scene->CreateNode("Second", first);
        Node* third = scene->CreateNode("Third", second);
        arm->FirstSegment = first;
        arm->ffSegment = ff;
        arm->SecondSegment = second;
        arm->ThirdSegment = third;
        armNode->AddComponent<SphereCollider>()->isTrigger = true;
    }

    // There is no SimpleTrashController here, since the arm chooses its target by the tag alone.
    Node* MakePiece(Vec3 position) {
        Node* piece = scene->CreateNode("Piece");
        piece->tag = "Garbage";
        piece->SetPosition(position);
        piece->AddComponent<SphereCollider>();
        return piece;
    }

    NewManipulatorController* arm = nullptr;
    BoxCollider* box = nullptr;
};

TEST_F(ArmTest, SegmentAnglesAtTheEndsOfTheReach) {
    struct Case {
        float distance;
        float first;
        // The second segment turns back by twice the first one's angle, read within 0 to 360: 360
        // - 2 * 57.29578 = 245.40845, and 360 - 2 * 30.95705 = 298.0859. Distance 9 is capped at
        // the reach of 6 and gives the same pose.
        float second;
    };
    // cos(d / 6) in radians, read as degrees: 57.2958 at d = 0, 30.9570 at d = 6 and beyond.
    const Case cases[] = {
        {0.0f, 57.29578f, 245.40845f}, {6.0f, 30.95705f, 298.08590f}, {9.0f, 30.95705f, 298.08590f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("d = " + std::to_string(c.distance));
        Node* piece = MakePiece({c.distance, 0.0f, 0.0f});
        arm->target = piece;
        // The head turns before the segments do, so it faces the piece from the second frame.
        Frames(2);
        EXPECT_NEAR(arm->FirstSegment->LocalEulerAngles().y, c.first, 1e-3f);
        EXPECT_NEAR(arm->SecondSegment->LocalEulerAngles().y, c.second, 1e-3f);
        EXPECT_NEAR(arm->FirstSegment->LocalEulerAngles().x, 0.0f, 1e-3f);
        // At distance 0 piece and head share one position, and normalizing the zero vector between
        // them would give NaN.
        if (c.distance > 0.0f) {
            // The head faces the piece.
            const Vec3 facing = arm->ThirdSegment->Forward();
            const Vec3 towards = glm::normalize(piece->Position() - arm->ThirdSegment->Position());
            EXPECT_GT(glm::dot(facing, towards), 0.9999f);
        }
        // Destruction waits for a frame, so one runs before the next case sets its own target.
        piece->Destroy();
        Frames(1);
    }
}

TEST_F(ArmTest, AimsAtTheFirstLingeringPieceUntilItIsDestroyed) {
    Node* a = MakePiece({3.0f, 0.0f, 0.0f});
    Node* b = MakePiece({0.0f, 0.0f, 3.0f});
    Node* other = MakePiece({0.0f, 0.0f, -3.0f});
    other->tag = "BonusMoney";
    arm->OnTriggerStay(*other->GetComponent<Collider>());
    // Bonus money is no target for the arm, even with nothing else in reach.
    EXPECT_FALSE(arm->target);
    arm->OnTriggerStay(*a->GetComponent<Collider>());
    arm->OnTriggerStay(*b->GetComponent<Collider>());
    EXPECT_EQ(arm->target.Get(), a);
    // Collected pieces stay targets; only their destruction frees the arm.
    a->Destroy();
    arm->OnTriggerStay(*b->GetComponent<Collider>());
    // The request alone does not free the arm: the first piece exists until the coming frame
    // removes it, and only then can the second one take its place.
    EXPECT_EQ(arm->target.Get(), a);
    Frames(1);
    arm->OnTriggerStay(*b->GetComponent<Collider>());
    EXPECT_EQ(arm->target.Get(), b);
}

TEST_F(ArmTest, FlatSegmentBoxLeavesThePoseAloneInsteadOfTurningToNaN) {
    // With no depth the distance ratio would be 2 / 0, which is infinite, and the cosine of
    // infinity is NaN.
    box->size = {0.5f, 0.5f, 0.0f};
    box->Refresh();
    arm->target = MakePiece({2.0f, 0.0f, 0.0f});
    Frames(1);
    const Quat r = arm->FirstSegment->LocalRotation();
    EXPECT_FALSE(std::isnan(r.w));
    // A w of 1 is the identity rotation, the pose the segment was created with.
    EXPECT_FLOAT_EQ(r.w, 1.0f);
    EXPECT_FALSE(std::isnan(arm->SecondSegment->LocalRotation().w));
}

}  // namespace
}  // namespace scoop::collectiontest
