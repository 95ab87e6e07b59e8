/*
 * Checks Bezier curves and the components that fly nodes along them, from the plain math through
 * start and flight to arrival and interrupted flights. The tests give a BezierMover a target and a
 * stage, then call Move() or let a frame start it; engine steps advance t until the node lands.
 * The stage decides the lift of the control points, the shrinking and what becomes of node and
 * target on arrival. The control points are scene nodes of their own, so the tests look them up by
 * name to see that they are gone.
 */
#include <cmath>

#include "collection/Bezier.h"
#include "collection/BezierMover.h"
#include "collection/SimpleTrashController.h"
#include "collection/TrashController.h"
#include "tests/support/LiveLevelFixture.h"

namespace scoop::collectiontest {

using test::CollectionTest;

namespace {

using CurveFlightTest = CollectionTest;

// Compares axis by axis within eps, since computed positions carry float rounding; callers with
// large coordinates pass a wider eps.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// At and beyond both ends the result has to equal p3 or p0 exactly, hence EXPECT_EQ; 1.7 counts as
// 1 and -3 as 0. Uneven values such as 123.456 would reveal a sum that only comes close to the end
// point.
TEST(Bezier, PointRunsFromFirstToLastAndClampsItsParameter) {
    const Vec3 p0{1.0f, 2.0f, 3.0f}, p1{-7.3f, 11.1f, 0.3f}, p2{4.4f, -5.5f, 9.9f},
        p3{123.456f, 0.001f, -98.7f};
    EXPECT_EQ(Bezier::GetPoint(p0, p1, p2, p3, 1.0f), p3);
    EXPECT_EQ(Bezier::GetPoint(p0, p1, p2, p3, 1.7f), p3);
    EXPECT_EQ(Bezier::GetPoint(p0, p1, p2, p3, 0.0f), p0);
    EXPECT_EQ(Bezier::GetPoint(p0, p1, p2, p3, -3.0f), p0);
    // Halfway: (p0 + 3 p1 + 3 p2 + p3) / 8.
    ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 0.5f), (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f);
    // The tangent leaves p0 towards p1 and enters p3 from p2.
    ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, p3, 0.0f), 3.0f * (p1 - p0));
    // The parameter 2 is clamped to 1. The x part is 3 * (123.456 - 4.4) = 357.168, where
    // neighbouring floats lie about 3e-5 apart, so the default eps would be too tight.
    ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, p3, 2.0f), 3.0f * (p3 - p2), 1e-4f);
}

TEST_F(CurveFlightTest, ControlPointsLiftAQuarterBehindTheStartAndBeforeTheTarget) {
    struct Case {
        int stage;
        Vec3 start;
        Vec3 target;
        Vec3 p1;
        Vec3 p2;
    };
    // Stage 1 covers 10 along x, a quarter is 2.5: p1.x = 10 + 2.5, p2.x = 0 + 2.5, and both
    // points rise by 6 (0 + 6 and 2 + 6). Stages 2 to 4 lift p1 by 5 and p2 by 4. Stage 7 has no
    // rule of its own, so its points are expected at the origin.
    const Case cases[] = {
        {1, {10, 0, 0}, {0, 2, 0}, {12.5f, 6, 0}, {2.5f, 8, 0}},
        {2, {0, 2, 0}, {8, 1, 0}, {-2, 7, 0}, {6, 5, 0}},
        {3, {0, 0, 4}, {0, 1, 0}, {0, 5, 5}, {0, 5, 1}},
        {4, {4, 0, 4}, {0, 0, 0}, {5, 5, 5}, {1, 4, 1}},
        {7, {4, 0, 4}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        Node* node = scene->CreateNode("Flying");
        node->SetPosition(c.start);
        Node* target = scene->CreateNode("Target");
        target->SetPosition(c.target);
        auto* mover = node->AddComponent<BezierMover>();
        mover->_target = target;
        mover->_stage = c.stage;
        mover->Move();
        ASSERT_TRUE(mover->p1 && mover->p2);
        EXPECT_EQ(mover->p0.Get(), node);
        EXPECT_TRUE(mover->moving);
        ExpectNear(mover->p1->Position(), c.p1);
        ExpectNear(mover->p2->Position(), c.p2);
        // The points stay at the scene root; as children of the flying node they would move along
        // with it and bend the curve under way.
        EXPECT_EQ(mover->p1->Parent(), nullptr);
    }
}

TEST_F(CurveFlightTest, FlightLandsExactlyOnAMovingTargetInTheFrameItsParameterReachesOne) {
    // A slot on a turned truck far from the origin, driving while the piece flies.
    truck->SetPosition({120.0f, 0.0f, -80.0f});
    truck->SetEulerAngles({0.0f, 37.0f, 0.0f});
    Node* slot = scene->CreateNode("Slot", truck);
    slot->SetLocalPosition({-2.5f, 1.2f, 2.5f});
    Node* piece = scene->CreateNode("Piece");
    piece->AddComponent<SimpleTrashController>();
    piece->SetPosition({131.0f, 0.0f, -70.0f});
    // As a child of the slot the piece is also dragged along by the truck, and the mover must
    // still bring it to the slot's world position.
    piece->SetParent(slot);
    auto* mover = piece->AddComponent<BezierMover>();
    mover->_target = slot;
    mover->_stage = 1;
    mover->Move();

    int frames = 0;
    float t = 0.0f;
    // Landing removes the mover and so ends the loop. The cap of 200 keeps a flight that never
    // lands from hanging the test; the upper bound on frames then fails.
    while (piece->GetComponent<BezierMover>() && frames < 200) {
        t = mover->t;
        truck->Translate({0.05f, 0.0f, 0.12f});
        truck->Rotate(math::Up, 0.7f);
        engine->Step(kFrame);
        ++frames;
        // t was read before the step, which adds kFrame * 1.5 = 0.025. If the sum is still under
        // 0.999 the piece may not have landed; the last 0.001 is left to rounding.
        if (t + kFrame * 1.5f < 0.999f) {
            ASSERT_NE(piece->GetComponent<BezierMover>(), nullptr) << "arrived early, frame " << frames;
        }
    }
    // t grows by 0.025 a frame: it reaches 1 in frame 40 (or 41 through rounding).
    EXPECT_GE(frames, 40);
    EXPECT_LE(frames, 41);
    // This is a squared distance, so the piece may be 1e-5 off at most. The truck moves before
    // each step, and landing on the slot's place of the frame before would miss by far more.
    EXPECT_LT(math::SqrDistance(piece->Position(), slot->Position()), 1e-10f);
    EXPECT_EQ(piece->Parent(), slot);
    EXPECT_EQ(scene->Find("BezierPoint1"), nullptr);
    EXPECT_EQ(scene->Find("BezierPoint2"), nullptr);
}

TEST_F(CurveFlightTest, StageOnePiecesShrinkByTheirSizeUntilTheirLimit) {
    struct Case {
        const char* name;
        bool big;
        bool veryBig;
        float limit;  // of a piece that starts at scale 1
        float perFrame;
    };
    // A normal piece loses 2.5 / 60 = 0.0417 a frame: after 13 frames it is at 0.4583, still above
    // 0.4545, so the 14th takes it to 0.4167 and there it stays. The very big flag counts only
    // together with the big one.
    const Case cases[] = {
        {"normal", false, false, 1.0f / 2.2f, kFrame * 2.5f},
        {"big", true, false, 1.0f / 4.2f, kFrame * 2.5f},
        {"very big", true, true, 1.0f / 3.5f, 2.0f * kFrame * 2.5f},
        {"very big flag alone", false, true, 1.0f / 2.2f, kFrame * 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* slot = scene->CreateNode("Slot");
        slot->SetPosition({0.0f, 2.0f, 0.0f});
        Node* piece = scene->CreateNode("Piece");
        piece->SetPosition({10.0f, 0.0f, 0.0f});
        auto* trash = piece->AddComponent<SimpleTrashController>();
        trash->imBig = c.big;
        trash->imVERYBig = c.veryBig;
        piece->SetParent(slot);
        auto* mover = piece->AddComponent<BezierMover>();
        mover->_target = slot;
        mover->_stage = 1;
        mover->Move();
        float previous = 1.0f;
        while (piece->GetComponent<BezierMover>()) {
            engine->Step(kFrame);
            const Vec3 s = piece->LocalScale();
            EXPECT_FLOAT_EQ(s.y, s.x);
            EXPECT_FLOAT_EQ(s.z, s.x);
            // The limit is tested before shrinking, so the scale ends up to one step below it: a
            // very big piece goes from 0.3333 past 0.2857 to 0.25.
            const float expected = previous >= c.limit ? previous - c.perFrame : previous;
            EXPECT_NEAR(s.x, expected, 1e-5f);
            previous = s.x;
        }
        EXPECT_LT(previous, c.limit);
        EXPECT_GE(previous, c.limit - c.perFrame - 1e-5f);
    }
}

TEST_F(CurveFlightTest, ArrivalOfEachStage) {
    struct Case {
        int stage;
        bool nodeLives;
        bool targetLives;
        bool nodeUnderTarget;
    };
    // Stages 1 and 2 leave the node as a child of its target, stage 3 destroys the target and
    // keeps the node, stage 4 does the reverse.
    const Case cases[] = {
        {1, true, true, true}, {2, true, true, true}, {3, true, false, false}, {4, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        Node* target = scene->CreateNode("Target");
        target->SetPosition({3.0f, 1.0f, -2.0f});
        Ref<Node> node = scene->CreateNode("Flying", truck);
        node->SetPosition({-5.0f, 0.0f, 6.0f});
        node->AddComponent<SimpleTrashController>();
        Ref<Node> targetRef = target;
        auto* mover = node->AddComponent<BezierMover>();
        mover->_target = target;
        mover->_stage = c.stage;
        mover->Move();
        // A flight takes 40 or 41 frames; the spare ones let requested destructions take effect.
        Frames(45);
        EXPECT_EQ(static_cast<bool>(node), c.nodeLives);
        EXPECT_EQ(static_cast<bool>(targetRef), c.targetLives);
        if (node) {
            EXPECT_EQ(node->GetComponent<BezierMover>(), nullptr);
            // Only addresses are compared: after stage 3 the target no longer exists and must not
            // be dereferenced.
            EXPECT_EQ(node->Parent() == target, c.nodeUnderTarget);
        }
        EXPECT_EQ(scene->Find("BezierPoint1"), nullptr);
        EXPECT_EQ(scene->Find("BezierPoint2"), nullptr);
    }
}

TEST_F(CurveFlightTest, StageFourFlightStartingAtItsSecondControlPointEndsAtOnceAndLeavesNoPoints) {
    Node* target = scene->CreateNode("MoneyIcon");
    target->SetPosition({2.0f, 3.0f, 4.0f});
    // Straight above the target by the second point's lift: there the flight has nothing left.
    Ref<Node> money = scene->CreateNode("Money");
    // Stage 4 puts p2 4 above the target, and with equal x and z there is no sideways shift: 3 + 4
    // = 7, exactly this start.
    money->SetPosition({2.0f, 7.0f, 4.0f});
    auto* mover = money->AddComponent<BezierMover>();
    mover->_target = target;
    mover->_stage = 4;
    mover->Move();
    // Move() itself requests the destruction; the node still exists until the next frame carries
    // it out.
    EXPECT_TRUE(money->DestroyRequested());
    Frames(1);
    EXPECT_FALSE(money);
    EXPECT_EQ(scene->Find("BezierPoint1"), nullptr);
    EXPECT_EQ(scene->Find("BezierPoint2"), nullptr);
}

TEST_F(CurveFlightTest, MoverWithoutTargetStaysIdleAndStays) {
    Node* node = scene->CreateNode("Spawned");
    node->SetPosition({1.0f, 2.0f, 3.0f});
    auto* mover = node->AddComponent<BezierMover>();
    mover->_stage = 3;
    // More than twice the length of a flight, so a mover that ran without a target would have
    // arrived by now.
    Frames(100);
    EXPECT_EQ(node->GetComponent<BezierMover>(), mover);
    EXPECT_FALSE(mover->moving);
    EXPECT_FLOAT_EQ(mover->t, 0.0f);
    EXPECT_FALSE(mover->p1);
    EXPECT_EQ(node->Position(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(scene->Find("BezierPoint1"), nullptr);
}

TEST_F(CurveFlightTest, MoverGivenATargetLaterStartsOnItsNextTick) {
    Node* node = scene->CreateNode("Note");
    auto* mover = node->AddComponent<BezierMover>();
    mover->_stage = 2;
    Frames(3);
    Node* target = scene->CreateNode("Intake");
    target->SetPosition({4.0f, 0.0f, 0.0f});
    mover->_target = target;
    // Nobody calls Move() here: the tick finds the target set, creates the control points and
    // starts the flight.
    Frames(1);
    EXPECT_TRUE(mover->moving);
    EXPECT_TRUE(mover->p1 && mover->p2);
    Frames(45);
    EXPECT_EQ(node->Parent(), target);
}

TEST_F(CurveFlightTest, FlightWhoseTargetVanishesKeepsItsNodeWhereItIs) {
    Node* target = scene->CreateNode("Target");
    target->SetPosition({8.0f, 0.0f, 0.0f});
    Node* node = scene->CreateNode("Flying");
    auto* mover = node->AddComponent<BezierMover>();
    mover->_target = target;
    mover->_stage = 2;
    mover->Move();
    Frames(10);
    // Destroy() only requests removal, so the resting position is read after the frame that
    // carries it out.
    target->Destroy();
    Frames(1);
    const Vec3 stopped = node->Position();
    Frames(10);
    EXPECT_EQ(node->Position(), stopped);
    EXPECT_EQ(node->GetComponent<BezierMover>(), mover);
}

TEST_F(CurveFlightTest, NodeDestroyedInFlightTakesItsControlPointsWithIt) {
    Node* target = scene->CreateNode("Target");
    target->SetPosition({8.0f, 0.0f, 0.0f});
    Node* node = scene->CreateNode("Flying");
    auto* mover = node->AddComponent<BezierMover>();
    mover->_target = target;
    mover->_stage = 2;
    mover->Move();
    Frames(5);
    node->Destroy();
    Frames(1);
    // The points are not children of the flying node, so they would outlive it if the mover did
    // not remove them.
    EXPECT_EQ(scene->Find("BezierPoint1"), nullptr);
    EXPECT_EQ(scene->Find("BezierPoint2"), nullptr);
}

TEST_F(CurveFlightTest, TrashControllerFliesShrinkingToItsTargetAndStaysWithCollectedSet) {
    Node* target = scene->CreateNode("Target");
    target->SetPosition({0.0f, 1.0f, 6.0f});
    Node* piece = scene->CreateNode("Piece");
    auto* flier = piece->AddComponent<TrashController>();
    flier->smoothness = 2.0f;
    Frames(1);
    // After the first frame secondSmooth is three times smoothness, 2 * 3 = 6, which is why a
    // frame runs before Move().
    EXPECT_FLOAT_EQ(flier->secondSmooth, 6.0f);
    flier->Move(target);
    // The z difference is 6, so p1 lies behind the start at 0 - 9 and p2 before the target at 6 -
    // 3.
    ExpectNear(flier->p1->Position(), {0.0f, 6.0f, -9.0f});  // full difference times 1.5
    ExpectNear(flier->p2->Position(), {0.0f, 5.0f, 3.0f});   // and times 0.5
    Frames(31);
    EXPECT_EQ(piece->Parent(), target);
    EXPECT_TRUE(flier->collected);
    EXPECT_FALSE(flier->moving);
    // Unlike a BezierMover, this component stays on its node after landing.
    EXPECT_EQ(piece->GetComponent<TrashController>(), flier);
    // Shrinks by 0.1 a frame while its scale is at least 0.6.
    EXPECT_LT(piece->LocalScale().x, 0.6f);
    // Both outcomes of rounding fit: the fourth step may end just under 0.6 and stop there, or a
    // fifth goes on to about 0.5.
    EXPECT_GT(piece->LocalScale().x, 0.49f);
    EXPECT_EQ(scene->Find("BezierPoint1"), nullptr);
}

}  // namespace
}  // namespace scoop::collectiontest
