/*
 * Exercises NavWorld, which keeps agents on a mesh and moves them in two ways: Move shifts an
 * agent at once by an offset, while SetDestination leaves Update to steer it there over many
 * steps. The tests advance time in fixed steps of a sixtieth of a second and read the outcome back
 * through Position and Velocity. The town tests share one baked result, but each has a fresh
 * world, so agents and ids do not carry over between them. The remaining tests build their own
 * worlds, for missing ground and a full crowd, and one town test swaps the mesh under agents that
 * already exist.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"
#include "navigation/NavTestTown.h"

namespace scoop {
namespace {

using navtest::kHalfBuilding;
using navtest::kHalfGround;

constexpr float kStep = 1.0f / 60.0f;

// Length over the ground plane only, so a difference in height never counts as distance or speed.
float Flat(glm::vec3 v) {
    return glm::length(glm::vec2(v.x, v.z));
}

class NavWorldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { built = new NavBuildResult(NavMeshBuilder::Build(navtest::TownInput())); }
    static void TearDownTestSuite() { delete built; }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) world.Update(kStep);
    }
    // Steps until the agent is within `reach` of the goal and nearly still; false after `limit`.
    bool RunUntilArrived(int agent, glm::vec3 goal, float reach, int limit) {
        for (int i = 0; i < limit; ++i) {
            world.Update(kStep);
            // Both conditions must hold after the same step: an agent that merely passes the goal
            // at walking pace has not arrived. Update runs before the check, so even an agent
            // already at the goal takes one step.
            if (Flat(world.Position(agent) - goal) < reach && Flat(world.Velocity(agent)) < 0.05f)
                return true;
        }
        return false;
    }

    static NavBuildResult* built;
    // Built anew from the shared result for each test, which relies on SetUpTestSuite having run
    // before the fixture is constructed.
    NavWorld world{*built};
    NavAgentParams walker{0.5f, 2.0f, 4.0f, 10.0f};
};
NavBuildResult* NavWorldTest::built = nullptr;

TEST_F(NavWorldTest, PushedIntoABuildingSlidesAlongTheWallAndStaysOnTheMesh) {
    // South of the building, driven north-east into its south wall in small fixed steps.
    int truck = world.AddAgent({-2.0f, 0.0f, -kHalfBuilding - 3.0f}, walker);
    // Unhindered, 300 pushes would carry it 6 east and 18 north, from z = -8 to z = 10 on the far
    // side of the building. The eastward part ends at x = 4, short of the building's corner at x =
    // 5, so the wall blocks it to the last step and it cannot slip round the end.
    for (int i = 0; i < 300; ++i) {
        world.Move(truck, glm::vec3(0.02f, 0.0f, 0.06f));
        world.Update(kStep);
        glm::vec3 p = world.Position(truck);
        ASSERT_LT(p.z, -kHalfBuilding) << "went through the wall at step " << i;
        ASSERT_TRUE(world.Mesh().IsOnMesh(p)) << "left the mesh at step " << i;
        ASSERT_NEAR(p.y, 0.0f, 1e-3f);
    }
    // Blocked northwards, it kept the whole eastward part of each push, held off the wall by the
    // build's agent radius.
    EXPECT_NEAR(world.Position(truck).x, -2.0f + 300 * 0.02f, 0.3f);
    EXPECT_NEAR(world.Position(truck).z, -kHalfBuilding - 0.6f, 0.4f);
}

TEST_F(NavWorldTest, MovedOffTheEdgeOfTheGroundStaysOnIt) {
    const glm::vec3 pushes[] = {{0.1f, 0, 0}, {-0.1f, 0, 0}, {0, 0, 0.1f}, {0.07f, 0, -0.07f}};
    for (glm::vec3 push : pushes) {
        // The sign of a zero component is 0, so a push along one axis starts on that axis, at (15,
        // 0, 0) for the first, and the diagonal one starts at (15, 0, -15). Each start is clear of
        // the building and faces the edge it is pushed towards.
        int agent = world.AddAgent({15.0f * glm::sign(push.x), 0.0f, 15.0f * glm::sign(push.z)}, walker);
        // There is no Update in between, so Move alone has to shift the agent and keep it on the
        // mesh. The first push adds up to 40 and would end at x = 55, on the far edge of the
        // island. That is why the bounds below are checked as well as IsOnMesh.
        for (int i = 0; i < 400; ++i) world.Move(agent, push);
        glm::vec3 p = world.Position(agent);
        EXPECT_TRUE(world.Mesh().IsOnMesh(p)) << push.x << "," << push.z;
        EXPECT_LT(std::abs(p.x), kHalfGround) << push.x << "," << push.z;
        EXPECT_LT(std::abs(p.z), kHalfGround) << push.x << "," << push.z;
        // It reached the edge rather than stopping early.
        EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), kHalfGround - 1.5f) << push.x << "," << push.z;
    }
    // One long offset is as safe as many short ones.
    int agent = world.AddAgent({20.0f, 0.0f, -20.0f}, walker);
    // This would end at (45, 0, -17), past the east edge and also clear of the island, which
    // covers z from -5 to 5.
    world.Move(agent, {25.0f, 0.0f, 3.0f});
    EXPECT_TRUE(world.Mesh().IsOnMesh(world.Position(agent)));
}

TEST_F(NavWorldTest, AgentWithADestinationArrivesAndComesToRest) {
    glm::vec3 goal(0.0f, 0.0f, 20.0f);
    int agent = world.AddAgent({0.0f, 0.0f, -20.0f}, walker);
    ASSERT_TRUE(world.SetDestination(agent, goal));
    Run(30);
    float speed = Flat(world.Velocity(agent));
    EXPECT_GT(speed, 1.0f);
    EXPECT_LE(speed, walker.speed + 1e-3f);

    // The building stands between start and goal, so the way is a detour of about 42 units. The
    // limit is 30 simulated seconds.
    ASSERT_TRUE(RunUntilArrived(agent, goal, 0.5f, 60 * 30));
    EXPECT_NEAR(world.Position(agent).y, 0.0f, 1e-3f);
    // Another second shows that the agent stays at rest and does not creep or circle round the
    // goal.
    Run(60);
    EXPECT_LT(Flat(world.Velocity(agent)), 0.05f);
    EXPECT_LT(Flat(world.Position(agent) - goal), 0.5f);
}

TEST_F(NavWorldTest, DestinationInsideABuildingLeadsToItsWall) {
    int agent = world.AddAgent({0.0f, 0.0f, -20.0f}, walker);
    // The goal is 1 inside the south wall. SetDestination accepts it because walkable ground is
    // near, and the agent ends on the side it came from, at about z = -5 - 0.5 - 0.3 = -5.8.
    ASSERT_TRUE(world.SetDestination(agent, {0.0f, 0.0f, -kHalfBuilding + 1.0f}));
    Run(60 * 10);
    EXPECT_NEAR(world.Position(agent).z, -kHalfBuilding - walker.radius - 0.3f, 0.5f);
    // This point is 60 past the north edge, with no mesh near it, so the destination is refused.
    EXPECT_FALSE(world.SetDestination(agent, {0.0f, 0.0f, 90.0f}));
}

TEST_F(NavWorldTest, SpeedAndAccelerationLimitTheVelocity) {
    int agent = world.AddAgent({-20.0f, 0.0f, -20.0f}, walker);
    world.SetAcceleration(agent, 2.0f);
    ASSERT_TRUE(world.SetDestination(agent, {20.0f, 0.0f, -20.0f}));
    Run(1);  // the path arrives on the first step
    Run(10);
    // From rest, at most acceleration x time; path requests may cost a step or two.
    EXPECT_LE(Flat(world.Velocity(agent)), 2.0f * 11.0f * kStep + 1e-3f);
    EXPECT_GT(Flat(world.Velocity(agent)), 0.0f);

    // With 50 the agent could change its speed by 25 in the half second that follows, which leaves
    // the speed limit as the only thing that decides the result.
    world.SetAcceleration(agent, 50.0f);
    world.SetSpeed(agent, 1.5f);
    Run(30);
    EXPECT_NEAR(Flat(world.Velocity(agent)), 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(world.Params(agent).speed, 1.5f);
}

TEST_F(NavWorldTest, DisabledAgentStaysAndContinuesWhenEnabled) {
    glm::vec3 goal(20.0f, 0.0f, -20.0f);
    int agent = world.AddAgent({-20.0f, 0.0f, -20.0f}, walker);
    ASSERT_TRUE(world.SetDestination(agent, goal));
    Run(60);
    glm::vec3 stopped = world.Position(agent);
    // It has to be well under way before it is disabled, or staying in place would prove nothing.
    ASSERT_GT(stopped.x, -18.0f);

    world.SetAgentEnabled(agent, false);
    EXPECT_FALSE(world.IsAgentEnabled(agent));
    // While an agent is disabled, offsets are dropped and not saved up: the position must match
    // exactly, with no jump when it is enabled again.
    world.Move(agent, {1.0f, 0.0f, 0.0f});
    Run(120);
    EXPECT_EQ(world.Position(agent), stopped);
    EXPECT_EQ(world.Velocity(agent), glm::vec3(0.0f));

    // Back where it was, from rest, on to the same destination.
    world.SetAgentEnabled(agent, true);
    EXPECT_NEAR(glm::distance(world.Position(agent), stopped), 0.0f, 1e-3f);
    EXPECT_EQ(world.Velocity(agent), glm::vec3(0.0f));
    EXPECT_TRUE(world.HasDestination(agent));
    EXPECT_TRUE(RunUntilArrived(agent, goal, 0.5f, 60 * 30));
}

TEST_F(NavWorldTest, CrowdDoesNotPushAManuallyDrivenAgent) {
    // A walker's straight route passes through where the truck stands still, and another
    // walker is put right on top of it.
    NavAgentParams truckParams{1.2f, 2.0f, 8.0f, 20.0f};
    glm::vec3 parked(15.0f, 0.0f, 15.0f);
    int truck = world.AddAgent(parked, truckParams);
    int passer = world.AddAgent({8.0f, 0.0f, 15.0f}, walker);
    int squeezed = world.AddAgent(parked + glm::vec3(0.3f, 0.0f, 0.0f), walker);
    ASSERT_TRUE(world.SetDestination(passer, {22.0f, 0.0f, 15.0f}));
    // Its destination is the spot it already occupies, 0.3 from the truck's centre. Steering
    // therefore pulls it back in, and only the truck's presence can push it out beyond the radius
    // of 1.2.
    ASSERT_TRUE(world.SetDestination(squeezed, parked + glm::vec3(0.3f, 0.0f, 0.0f)));
    glm::vec3 before = world.Position(truck);
    ASSERT_EQ(before, parked);
    Run(60 * 6);
    // The truck has no destination, so the crowd must not shift it at all. The comparison is exact
    // because even a slight drift would build up for a parked vehicle.
    EXPECT_EQ(world.Position(truck), before);
    EXPECT_EQ(world.Velocity(truck), glm::vec3(0.0f));
    // The others made way.
    EXPECT_GT(Flat(world.Position(squeezed) - before), truckParams.radius);
    // Passing x = 20 means the walker got round the truck at x = 15 and was not stuck behind it.
    EXPECT_GT(world.Position(passer).x, 20.0f);
}

TEST_F(NavWorldTest, ManualVelocityIsTheMovementOfTheLastStep) {
    int truck = world.AddAgent({10.0f, 0.0f, 10.0f}, walker);
    for (int i = 0; i < 5; ++i) {
        world.Move(truck, {0.05f, 0.0f, 0.0f});
        world.Update(kStep);
    }
    // An offset of 0.05 in a sixtieth of a second is 3 units per second.
    EXPECT_NEAR(world.Velocity(truck).x, 0.05f / kStep, 1e-2f);
    EXPECT_NEAR(world.Velocity(truck).z, 0.0f, 1e-3f);
    // A step without a Move reports no movement, so the velocity does not linger after the pushes
    // stop.
    world.Update(kStep);
    EXPECT_NEAR(Flat(world.Velocity(truck)), 0.0f, 1e-4f);
}

TEST_F(NavWorldTest, MoveKeepsASteeredAgentsPath) {
    glm::vec3 goal(20.0f, 0.0f, 20.0f);
    int agent = world.AddAgent({-20.0f, 0.0f, -20.0f}, walker);
    ASSERT_TRUE(world.SetDestination(agent, goal));
    for (int i = 0; i < 60; ++i) {
        // The sideways pushes add up to 1.8 units over the second. They displace the agent while
        // it is steered, and it must still find its way from wherever they leave it.
        world.Move(agent, {0.0f, 0.0f, 0.03f});
        world.Update(kStep);
    }
    EXPECT_TRUE(world.HasDestination(agent));
    EXPECT_TRUE(RunUntilArrived(agent, goal, 0.5f, 60 * 30));

    world.ClearDestination(agent);
    glm::vec3 at = world.Position(agent);
    // Arrival still allows a speed just under 0.05. Once the destination is cleared, even that
    // must not carry the agent on.
    Run(30);
    EXPECT_EQ(world.Position(agent), at);
}

TEST_F(NavWorldTest, WarpGoesToTheNearestMeshPointOrNowhere) {
    int agent = world.AddAgent({-20.0f, 0.0f, -20.0f}, walker);
    ASSERT_TRUE(world.SetDestination(agent, {20.0f, 0.0f, -20.0f}));
    Run(30);

    ASSERT_TRUE(world.Warp(agent, {0.0f, 0.0f, kHalfBuilding - 0.5f}));  // just inside the building
    glm::vec3 p = world.Position(agent);
    EXPECT_GT(p.z, kHalfBuilding);
    EXPECT_TRUE(world.Mesh().IsOnMesh(p));
    EXPECT_EQ(world.Velocity(agent), glm::vec3(0.0f));
    // A warp cancels the velocity but not the destination, so the agent sets off again from its
    // new place.
    EXPECT_TRUE(world.HasDestination(agent));

    EXPECT_FALSE(world.Warp(agent, {0.0f, 0.0f, 90.0f}));
    // A refused warp leaves the agent where it was, so callers can try one without saving the
    // position first.
    EXPECT_EQ(world.Position(agent), p);

    // A disabled agent is warped too and joins there when enabled.
    world.SetAgentEnabled(agent, false);
    ASSERT_TRUE(world.Warp(agent, {-10.0f, 0.0f, 10.0f}));
    world.SetAgentEnabled(agent, true);
    EXPECT_LT(Flat(world.Position(agent) - glm::vec3(-10.0f, 0.0f, 10.0f)), 1e-3f);
}

TEST_F(NavWorldTest, RemovedAgentsLeaveTheCrowdAndIdsAreNotReused) {
    int first = world.AddAgent({10.0f, 0.0f, 10.0f}, walker);
    world.RemoveAgent(first);
    EXPECT_FALSE(world.IsValidAgent(first));
    int second = world.AddAgent({10.0f, 0.0f, 10.0f}, walker);
    // An id that a caller still holds after removal must stay invalid and not start to mean
    // another agent, even one added at the same place.
    EXPECT_NE(second, first);
    // Nothing of the removed agent is left in the crowd to push the new one.
    Run(30);
    EXPECT_LT(Flat(world.Position(second) - glm::vec3(10.0f, 0.0f, 10.0f)), 1e-3f);
}

TEST(NavWorldEmptyTest, AgentsOnAWorldWithoutGroundCannotMove) {
    // Built before the capture starts, so what the build itself logs is not counted against the
    // world.
    NavBuildResult built = NavMeshBuilder::Build({});
    LogCapture log;
    NavWorld world(built);
    glm::vec3 spawn(3.0f, 1.0f, -2.0f);
    int agent = world.AddAgent(spawn, {});
    // The agent still gets a valid id, so its owner can go on calling the world as usual; the
    // calls simply have no effect.
    EXPECT_TRUE(world.IsValidAgent(agent));
    EXPECT_FALSE(world.SetDestination(agent, {10.0f, 1.0f, 0.0f}));
    EXPECT_FALSE(world.Warp(agent, {10.0f, 1.0f, 0.0f}));
    world.Move(agent, {1.0f, 0.0f, 0.0f});
    for (int i = 0; i < 60; ++i) world.Update(kStep);
    EXPECT_EQ(world.Position(agent), spawn);
    EXPECT_EQ(world.Velocity(agent), glm::vec3(0.0f));
    // The build reported it once; the world adds nothing per agent.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(NavWorldFullTest, AgentBeyondTheCrowdsSizeStaysStillAndIsLogged) {
    NavBuildInput input;
    input.ground.push_back({glm::vec3(0.0f), glm::vec2(20.0f), 0.0f});
    // The first setting limits the crowd to a single agent, so the second one added below finds no
    // room.
    NavWorld world(NavMeshBuilder::Build(input), NavWorldSettings{1, 1.0f});
    LogCapture log;
    int first = world.AddAgent({-3.0f, 0.0f, 0.0f}, {});
    int second = world.AddAgent({3.0f, 0.0f, 0.0f}, {});
    EXPECT_TRUE(log.Contains("crowd is full"));
    // This goal lies on the 20 x 20 ground, so it is refused for want of a place in the crowd and
    // not because of the mesh.
    EXPECT_FALSE(world.SetDestination(second, {3.0f, 0.0f, 5.0f}));
    world.Move(second, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(world.Position(second), glm::vec3(3.0f, 0.0f, 0.0f));
    // Freeing the slot lets it in.
    world.RemoveAgent(first);
    // A freed place is not handed out by itself. Enabling is the moment an agent tries to join, so
    // the waiting one is switched off and on again.
    world.SetAgentEnabled(second, false);
    world.SetAgentEnabled(second, true);
    EXPECT_TRUE(world.SetDestination(second, {3.0f, 0.0f, 5.0f}));
}

// The level's answer to a bake that is not its mesh: the same agents on another mesh keep their
// ids, places, destinations and enabled flags, and one that was off the old mesh walks on the new.
TEST_F(NavWorldTest, AnotherMeshUnderTheSameAgentsKeepsThemAndTheirWays) {
    NavBuildInput far;
    far.ground.push_back({glm::vec3(300.0f, 0.0f, 300.0f), glm::vec2(10.0f), 0.0f});
    NavWorld other(NavMeshBuilder::Build(far));
    LogCapture log;
    // Set before any agent is added, because placing the truck off this mesh would otherwise log a
    // line and spoil the count below.
    other.ReportOffMesh(false);
    const int truck = other.AddAgent({-20.0f, 0.0f, -20.0f}, walker);
    const int walkerId = other.AddAgent({302.0f, 0.0f, 302.0f}, walker);
    const int parked = other.AddAgent({301.0f, 0.0f, 298.0f}, walker);
    other.SetAgentEnabled(parked, false);
    EXPECT_TRUE(other.IsOffMesh(truck));
    EXPECT_FALSE(other.IsOffMesh(walkerId));
    EXPECT_TRUE(log.Lines().empty()) << "off-mesh agents are not reported when told so";

    other.ReportOffMesh(true);
    other.ReplaceMesh(*built);
    EXPECT_FALSE(other.IsOffMesh(truck));
    EXPECT_TRUE(other.IsOffMesh(walkerId)) << "the walker's old place is off the new mesh";
    EXPECT_FALSE(other.IsAgentEnabled(parked));
    // The parked agent at (301, 298) is off the new mesh too, but it is disabled and adds no line.
    // The truck's place is on the new mesh, so the walker is the only one to report.
    ASSERT_EQ(log.Lines().size(), 1u) << "one line, for the walker";
    EXPECT_TRUE(log.Contains("agent placed off the mesh at (302.00"));
    ASSERT_TRUE(other.SetDestination(truck, {20.0f, 0.0f, -20.0f}));
    for (int i = 0; i < 120; ++i) other.Update(kStep);
    EXPECT_GT(other.Position(truck).x, -15.0f) << "the truck walks on the new mesh";
}

}  // namespace
}  // namespace scoop
