// The truck's fixed-step tick: speed and wheel sets by level, turning with its dead band,
// the wheel dust, driving along its own facing while the pad is held, and freezing.

#include <cmath>

#include "engine/core/Debug.h"
#include "tests/driving/DrivingFixture.h"

namespace scoop::drivingtest {
namespace {

using PlayerControllerTest = DrivingTest;

// Feeds pad events to the truck, runs it for a counted number of fixed steps and checks travel,
// heading, wheel spin and dust against figures worked out from the 0.02 s step. Build comes first
// and resets truck id and speed level to 0; Press and DragBy then set the pad, and Steps lets the
// controller read pad, level and wheel sets. Pad directions given in degrees become screen vectors
// of length 1: 0 is (0, 1), straight up, and 90 is (1, 0), right.
Vec2 ScreenDirection(float degreesRightOfUp) {
    const float r = glm::radians(degreesRightOfUp);
    return Vec2(std::sin(r), std::cos(r));
}

TEST_F(PlayerControllerTest, PressAndHoldDrivesStraightAlongTheFacingWithoutTurningSpinningOrEmitting) {
    // Facing east; dust left on from before must go off.
    Build(Ground(), Vec3(0.0f), 90.0f);
    const Vec3 start = truck->Position();
    const Quat heading = truck->Rotation();
    for (auto* e : emitters) e->emitting = true;
    // A press without a drag gives the pad no direction, so moveVector stays zero while the truck
    // still drives.
    Press();
    Steps(10);
    EXPECT_EQ(player->moveVector, Vec3(0.0f));
    EXPECT_FLOAT_EQ(player->speed, 13.0f);
    const Vec3 moved = truck->Position() - start;
    // 13 units a second x 0.02 s x 10 steps is 2.6 units, all along +x because the truck faces
    // east.
    EXPECT_NEAR(moved.x, 13.0f * kStep * 10, 1e-3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(math::Angle(truck->Rotation(), heading), 0.0f);
    for (auto* e : emitters) EXPECT_FALSE(e->emitting);
    // The set for the level is chosen even though an unsteered truck does not spin it.
    EXPECT_EQ(player->wheels.Get(), WheelSet(0, 0));
    EXPECT_FLOAT_EQ(WheelTurn(0, 0), 0.0f);
}

TEST_F(PlayerControllerTest, ReleaseStopsTheTruckWheelsAndDustInTheSameStep) {
    Build(Ground());
    Press();
    DragBy(Vec2(0.0f, 100.0f));
    Steps(5);
    for (auto* e : emitters) EXPECT_TRUE(e->emitting);
    // Five steps make 100 degrees. More than nine would pass 180, where the angle between two
    // rotations starts to shrink again.
    EXPECT_NEAR(WheelTurn(0, 0), 5 * 1000.0f * kStep, 1e-2f) << "1000 degrees a second while steered";
    const Vec3 before = truck->Position();
    const float turned = WheelTurn(0, 0);
    Release();
    Steps(1);
    EXPECT_NEAR(glm::length(truck->Position() - before), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(WheelTurn(0, 0), turned);
    for (auto* e : emitters) EXPECT_FALSE(e->emitting);
}

// The dead band is measured from straight up on the screen (world forward), not from the
// truck's heading: the truck faces east here, so any turn shows.
TEST_F(PlayerControllerTest, APadWithinOneDegreeOfStraightUpDoesNotTurnExactlyUpDoes) {
    struct Case {
        float degreesRightOfUp;
        bool turns;
    };
    // The band leaves out its own centre: 0 turns the truck, while half a degree to either side
    // does not.
    const Case cases[] = {{0.0f, true}, {0.5f, false}, {-0.5f, false}, {0.99f, false},
                          {1.5f, true}, {90.0f, true}, {180.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degreesRightOfUp);
        Build(Ground(), Vec3(0.0f), 90.0f);
        const Quat heading = truck->Rotation();
        Press();
        // Calls the pad directly with a drag 50 pixels long, so that only its angle differs
        // between the cases.
        pad->OnDrag(
            PointerEvent{0, Vec2(500.0f) + ScreenDirection(c.degreesRightOfUp) * 50.0f, Vec2(500.0f), {}});
        Steps(1);
        const float turned = math::Angle(truck->Rotation(), heading);
        if (c.turns) {
            // A slerp by 8 x 0.02 of the way to the pad's direction.
            const Vec3 target(ScreenDirection(c.degreesRightOfUp).x, 0.0f,
                              ScreenDirection(c.degreesRightOfUp).y);
            // The truck faces east, so straight up is 90 degrees away and one step turns it 14.4.
            // At 90 the pad points where the truck already faces, and the expected turn is 0.
            EXPECT_NEAR(turned, 0.16f * math::Angle(Vec3(1.0f, 0.0f, 0.0f), target), 0.05f);
        } else {
            EXPECT_FLOAT_EQ(turned, 0.0f);
        }
        // Steering inside the band still raises dust and spins the wheels.
        for (auto* e : emitters) EXPECT_TRUE(e->emitting);
        EXPECT_NEAR(WheelTurn(0, 0), 20.0f, 1e-2f);
    }
}

TEST_F(PlayerControllerTest, TurnedTowardsThePadItEndsUpDrivingThatWay) {
    Build(Ground());
    Press();
    DragBy(Vec2(-30.0f, 0.0f));  // screen left is world -x
    // Each step leaves 84 percent of the remaining angle, so after 100 practically nothing is
    // left. Two seconds at 13 units a second is 26 units, less what the turn costs, hence the
    // looser bound of 15.
    Steps(100);
    EXPECT_NEAR(truck->Forward().x, -1.0f, 1e-3f);
    EXPECT_NEAR(truck->Forward().y, 0.0f, 1e-4f);
    EXPECT_LT(truck->Position().x, -15.0f);
}

TEST_F(PlayerControllerTest, SpeedAndWheelSetFollowTheSpeedLevel) {
    // Neighbouring levels such as 3 and 4, 11 and 12 or 19 and 20 pin down where a value changes,
    // and 500 shows that the last speed has no upper limit. Truck 0 goes from set 4 straight to
    // set 6 between levels 19 and 20; set 5 is in no row.
    struct Case {
        int truckId;
        int level;
        float speed;
        int wheelSet;
    };
    // Truck 0 has seven sets, truck 1 five: from level 20 on both show their last one.
    const Case cases[] = {{0, 0, 13, 0},  {0, 3, 13, 0},   {0, 4, 14, 1},  {0, 11, 15, 2}, {0, 12, 16, 3},
                          {0, 19, 17, 4}, {0, 20, 18, 6},  {0, 23, 18, 6}, {0, 24, 19, 6}, {0, 27, 19, 6},
                          {0, 28, 22, 6}, {0, 500, 22, 6}, {1, 16, 17, 4}, {1, 20, 18, 4}, {1, 28, 22, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "truck " << c.truckId << " level " << c.level);
        Build(Ground());
        // Has to follow Build, which sets both the truck id and the level back to 0.
        game->CurrentTruckID = c.truckId;
        upgrades->speedLevel = c.level;
        const Vec3 start = truck->Position();
        Press();
        DragBy(Vec2(0.0f, 10.0f));
        Steps(1);
        EXPECT_FLOAT_EQ(player->speed, c.speed);
        // The truck faces forward and the pad points straight up, so the whole step is along z:
        // 0.26 units at speed 13, 0.44 at 22.
        EXPECT_NEAR(truck->Position().z - start.z, c.speed * kStep, 1e-3f);
        EXPECT_EQ(player->wheels.Get(), WheelSet(c.truckId, c.wheelSet));
        // Only the set in use spins.
        const int setCount =
            static_cast<int>(upgrades->TruckIdWheels[static_cast<size_t>(c.truckId)].wheelsArray.size());
        for (int i = 0; i < setCount; ++i) {
            EXPECT_NEAR(WheelTurn(c.truckId, i), i == c.wheelSet ? 20.0f : 0.0f, 1e-2f) << "set " << i;
        }
    }
}

TEST_F(PlayerControllerTest, ASceneWithTooFewWheelSetsShowsItsLastInsteadOfReadingPastTheList) {
    Build(Ground());
    // Level 16 picks set 4 for this truck, as the table above shows, but the list now ends at
    // index 2. The choice is held to that index, and the speed of 17 does not depend on it.
    upgrades->TruckIdWheels[1].wheelsArray.resize(3);
    game->CurrentTruckID = 1;
    upgrades->speedLevel = 16;
    Press();
    DragBy(Vec2(0.0f, 10.0f));
    Steps(1);
    EXPECT_EQ(player->wheels.Get(), WheelSet(1, 2));
    EXPECT_FLOAT_EQ(player->speed, 17.0f);
}

TEST_F(PlayerControllerTest, FrozenItHoldsPlaceAndHeadingThoughThePadIsHeld) {
    Build(Ground(), Vec3(0.0f), 90.0f);
    // One emitter is on and the other off, so a frozen truck that switched dust either way would
    // be caught.
    emitters[0]->emitting = true;
    player->canMove = false;
    const Vec3 start = truck->Position();
    const Quat heading = truck->Rotation();
    Press();
    DragBy(Vec2(-50.0f, 50.0f));
    Steps(20);
    EXPECT_FLOAT_EQ(player->speed, 0.0f);
    EXPECT_EQ(player->moveVector, Vec3(0.0f));
    EXPECT_NEAR(glm::length(truck->Position() - start), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(math::Angle(truck->Rotation(), heading), 0.0f);
    EXPECT_FLOAT_EQ(WheelTurn(0, 0), 0.0f);
    EXPECT_TRUE(emitters[0]->emitting) << "the dust keeps whatever state it had";
    EXPECT_FALSE(emitters[1]->emitting);

    // The pad is still held from before, so driving resumes without a new press.
    player->canMove = true;
    Steps(1);
    EXPECT_GT(glm::length(truck->Position() - start), 0.1f);
    // The pad points up and left, 135 degrees from the truck's heading; 0.16 of that is about 21.6
    // degrees in the one step.
    EXPECT_GT(math::Angle(truck->Rotation(), heading), 1.0f);
}

TEST_F(PlayerControllerTest, MoveToStartPositionPutsItBackFacingForward) {
    Build(Ground(), Vec3(4.0f, 0.0f, -6.0f), 45.0f);
    const Vec3 start = truck->Position();
    EXPECT_NEAR(start.x, 4.0f, 1e-3f);
    Press();
    DragBy(Vec2(40.0f, -10.0f));
    Steps(60);
    Release();
    // Makes sure the truck is well away first, or the return below would prove nothing.
    ASSERT_GT(glm::length(truck->Position() - start), 5.0f);
    player->MoveToStartPosition();
    EXPECT_EQ(truck->Position(), start);
    // The truck was built at a yaw of 45, yet it comes back facing world forward, not with its
    // first heading.
    EXPECT_FLOAT_EQ(math::Angle(truck->Rotation(), math::Identity), 0.0f);
    // The agent goes along: the next drive starts from there.
    Press();
    // A press alone drives along the facing, so one step adds 0.26 to z. An agent left behind
    // would pull the truck away from here.
    Steps(1);
    EXPECT_NEAR(truck->Position().x, start.x, 1e-3f);
    EXPECT_NEAR(truck->Position().z, start.z + 13.0f * kStep, 1e-3f);
}

TEST_F(PlayerControllerTest, WithoutAGameControllerItSaysSoOnceAndStandsStill) {
    LogCapture log;
    Build(Ground());
    // Cleared after Build, which sets the instance itself.
    GameController::instance = nullptr;
    const Vec3 start = truck->Position();
    Press();
    DragBy(Vec2(0.0f, 10.0f));
    Steps(5);
    EXPECT_EQ(truck->Position(), start);
    int lines = 0;
    // rfind with position 0 matches only at the start of a line, so this counts the controller's
    // own messages: one for five steps.
    for (const auto& l : log.Lines()) lines += l.rfind("PlayerController on Truck:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace scoop::drivingtest
