// The navigation agent component on a mesh built from the scene's ground and obstacles.

#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterEngineComponents(); }

    // A 40 x 40 square of ground with a 10 x 10 building east of the centre.
    void BuildTown(bool withGround = true) {
        auto s = std::make_unique<Scene>("Town");
        if (withGround) {
            Node* ground = s->CreateNode("Ground");
            ground->AddComponent<NavGround>()->size = {40.0f, 40.0f};
            Node* house = s->CreateNode("House");
            house->SetPosition({10.0f, 1.5f, 0.0f});
            house->AddComponent<NavObstacleBox>()->size = {10.0f, 3.0f, 10.0f};
        }
        truck = s->CreateNode("Truck");
        agent = truck->AddComponent<NavAgent>();
        engine.AdoptScene(std::move(s));
    }

    Engine engine{{}};
    Node* truck = nullptr;
    NavAgent* agent = nullptr;
};

TEST_F(NavAgentTest, PushedIntoAWallItSlidesAlongAndStaysOnTheMesh) {
    BuildTown();
    // Drive east into the building's west wall (x = 5) while drifting north.
    // 80 pushes would carry it 16 east and 4 north; the wall (x = 5 less the radius) stops
    // the eastward part while the northward part goes on.
    for (int i = 0; i < 80; ++i) {
        agent->Move(Vec3(0.2f, 0.0f, 0.05f));
        engine.Step(0.02f);
    }
    const Vec3 p = truck->Position();
    EXPECT_LT(p.x, 5.0f);
    EXPECT_GT(p.x, 4.0f);
    EXPECT_NEAR(p.z, 4.0f, 0.1f) << "it slid along the wall";
    auto& mesh = engine.ActiveScene()->GetSystem<NavigationSystem>().World(*engine.ActiveScene()).Mesh();
    EXPECT_TRUE(mesh.IsOnMesh(p));
}

TEST_F(NavAgentTest, ItNeverLeavesTheGroundsEdge) {
    BuildTown();
    for (int i = 0; i < 300; ++i) agent->Move(Vec3(-0.3f, 0.0f, 0.0f));
    EXPECT_GT(truck->Position().x, -20.0f);
}

TEST_F(NavAgentTest, GivenADestinationItArrivesAndStops) {
    BuildTown();
    agent->speed = 6.0f;
    ASSERT_TRUE(agent->SetDestination({-10.0f, 0.0f, 10.0f}));
    for (int i = 0; i < 60 * 10; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(truck->Position().x, -10.0f, 0.5f);
    EXPECT_NEAR(truck->Position().z, 10.0f, 0.5f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.2f);
}

TEST_F(NavAgentTest, ADisabledAgentStaysPut) {
    BuildTown();
    agent->SetDestination({-10.0f, 0.0f, -10.0f});
    agent->SetEnabled(false);
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);
    agent->Move(Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::length(truck->Position()), 0.0f, 1e-3f);
}

TEST_F(NavAgentTest, MovingTheNodeByHandCarriesTheAgentAlong) {
    BuildTown();
    truck->SetPosition({-12.0f, 0.0f, -12.0f});
    agent->Move(Vec3(0.1f, 0.0f, 0.0f));
    EXPECT_NEAR(truck->Position().x, -11.9f, 1e-3f);
    EXPECT_NEAR(truck->Position().z, -12.0f, 1e-3f);
}

TEST_F(NavAgentTest, ASceneWithoutGroundSaysSoOnceAndAgentsCannotMove) {
    LogCapture log;
    BuildTown(false);
    agent->Move(Vec3(1.0f, 0.0f, 0.0f));
    engine.Step(0.02f);
    agent->Move(Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(truck->Position().x, 0.0f, 1e-6f);
    int navLines = 0;
    for (const auto& l : log.Lines()) navLines += l.rfind("Navigation:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(navLines, 1);
}

}  // namespace
}  // namespace scoop
