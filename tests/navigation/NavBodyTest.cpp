// An agent with a body (the truck): its boxes stay off the footprints whichever way it is
// driven, and people standing in them are moved out.

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

constexpr float kStep = 0.02f;

class NavBodyTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterEngineComponents(); }

    // 60 x 60 of ground; a 10 x 10 house whose west wall is x = 5; a truck 3 wide and 7 long
    // (1 more ahead of its centre than behind) at the origin facing +z.
    void Build(const std::function<void(Scene&)>& more = {}) {
        auto s = std::make_unique<Scene>("Town");
        s->CreateNode("Ground")->AddComponent<NavGround>()->size = {60.0f, 60.0f};
        house = s->CreateNode("House");
        house->SetPosition({10.0f, 1.5f, 0.0f});
        house->AddComponent<NavObstacleBox>()->size = {10.0f, 3.0f, 10.0f};
        if (more) more(*s);
        truck = s->CreateNode("Truck");
        agent = truck->AddComponent<NavAgent>();
        auto* box = truck->AddComponent<NavBodyBox>();
        box->center = {0.0f, 1.0f, 0.5f};
        box->size = {3.0f, 2.0f, 7.0f};
        scene = engine.AdoptScene(std::move(s));
    }
    NavigationSystem& System() { return scene->GetSystem<NavigationSystem>(); }
    bool Overlapping() {
        agent->BodyAt(truck->Position(), truck->Rotation(), rects);
        return System().Footprints().Overlaps(rects);
    }
    // One fixed step of driving as the truck's controller drives: turned towards `heading`
    // (degrees about up) by `turn` of the way, then moved `distance` along the result.
    void Drive(float heading, float distance, float turn = 1.0f) {
        const Quat want = math::Slerp(truck->Rotation(), math::Euler(0.0f, heading, 0.0f), turn);
        truck->SetRotation(want);
        agent->Move(truck->Rotation() * math::Forward * distance);
        engine.Step(kStep);
    }
    float Heading() const {
        const Vec3 f = truck->Forward();
        float a = glm::degrees(std::atan2(f.x, f.z));
        return a < 0.0f ? a + 360.0f : a;
    }

    Engine engine{{}};
    Scene* scene = nullptr;
    Node* house = nullptr;
    Node* truck = nullptr;
    NavAgent* agent = nullptr;
    std::vector<NavRect> rects;
};

TEST_F(NavBodyTest, DrivenAtAWallFromAnyAngleItSlidesAlongAndNeverOverlapsIt) {
    // Head-on it stops with its nose at the wall; at a slant it slides along it.
    struct Case {
        const char* what;
        float heading;
        float minNorth;  // how far it gets along the wall
    };
    for (const Case& c :
         {Case{"head-on", 90.0f, -0.1f}, Case{"at 45 degrees", 45.0f, 8.0f}, Case{"grazing", 70.0f, 4.0f}}) {
        SCOPED_TRACE(c.what);
        Build();
        truck->SetRotation(math::Euler(0.0f, c.heading, 0.0f));
        engine.Step(kStep);
        for (int i = 0; i < 150; ++i) {
            Drive(c.heading, 0.3f);
            ASSERT_FALSE(Overlapping())
                << "step " << i << " at (" << truck->Position().x << ", " << truck->Position().z << ")";
        }
        // The nose (4 ahead, 1.5 to the side) ends at the wall, not through it.
        EXPECT_GT(truck->Position().x, 0.3f);
        EXPECT_GT(truck->Position().z, c.minNorth);
    }
}

TEST_F(NavBodyTest, TurnedBesideAWallItIsPushedOffTheWallNeverThroughIt) {
    Build();
    // Facing north with its right side a hair off the wall, turned towards the wall on the spot.
    truck->SetPosition({3.45f, 0.0f, -1.0f});
    engine.Step(kStep);
    for (int i = 0; i < 60; ++i) {
        Drive(90.0f, 0.0f, 0.2f);
        ASSERT_FALSE(Overlapping()) << "step " << i;
    }
    EXPECT_NEAR(Heading(), 90.0f, 5.0f);
    EXPECT_LE(truck->Position().x, 5.0f - 4.0f) << "its nose is at the wall, not in it";
    EXPECT_GT(truck->Position().x, 0.0f) << "and it was pushed back no more than the turn needed";
}

TEST_F(NavBodyTest, NosedIntoANarrowPocketItBacksOutAsItIsSteeredRound) {
    // Two walls west of the house leave a pocket 3.4 wide and 10 deep, closed by the house.
    Build([](Scene& s) {
        for (float z : {3.2f, -3.2f}) {
            Node* wall = s.CreateNode("Wall");
            wall->SetPosition({0.0f, 1.5f, z});
            wall->AddComponent<NavObstacleBox>()->size = {10.0f, 3.0f, 3.0f};
        }
    });
    truck->SetPosition({-12.0f, 0.0f, 0.0f});
    truck->SetRotation(math::Euler(0.0f, 90.0f, 0.0f));
    engine.Step(kStep);
    for (int i = 0; i < 100; ++i) {
        Drive(90.0f, 0.3f);
        ASSERT_FALSE(Overlapping());
    }
    ASSERT_NEAR(truck->Position().x, 5.0f - 4.0f, 0.1f) << "it reached the end of the pocket";
    for (int i = 0; i < 600 && std::abs(Heading() - 270.0f) > 3.0f; ++i) {
        Drive(270.0f, 0.3f, 0.16f);
        ASSERT_FALSE(Overlapping()) << "step " << i;
    }
    EXPECT_NEAR(Heading(), 270.0f, 3.0f) << "it got out and turned round";
    EXPECT_LT(truck->Position().x, -5.0f);
}

TEST_F(NavBodyTest, PeopleStandingInTheBodyAreMovedOutOfIt) {
    Node* walker = nullptr;
    Node* idle = nullptr;
    Build([&](Scene& s) {
        walker = s.CreateNode("Walker");
        walker->SetPosition({0.5f, 0.0f, 2.0f});
        idle = s.CreateNode("Idle");
        idle->SetPosition({-0.8f, 0.0f, -1.5f});
        for (Node* n : {walker, idle}) n->AddComponent<NavAgent>()->radius = 0.35f;
    });
    walker->GetComponent<NavAgent>()->SetDestination({0.0f, 0.0f, 20.0f});
    // A person standing still with its agent off (looking around) is moved as well.
    idle->GetComponent<NavAgent>()->SetEnabled(false);
    engine.Step(kStep);
    agent->BodyAt(truck->Position(), truck->Rotation(), rects);
    ASSERT_EQ(rects.size(), 1u);
    for (Node* person : {walker, idle}) {
        const Vec3 p = person->Position();
        const bool inside = std::abs(p.x) < 1.5f + 0.35f && p.z > -3.0f - 0.35f && p.z < 4.0f + 0.35f;
        EXPECT_FALSE(inside) << person->name << " at (" << p.x << ", " << p.z << ")";
    }
    EXPECT_NEAR(idle->Position().x, -1.5f - 0.35f, 0.05f) << "out by the nearest side";
}

TEST_F(NavBodyTest, AFootprintHoldsTheBodyOffOnlyWhileItShows) {
    // A post hidden when the scene loads (the mesh is cut without it) and shown later, as the
    // claw truck's bay shows once it is bought.
    Node* post = nullptr;
    Build([&](Scene& s) {
        post = s.CreateNode("Post");
        post->SetPosition({0.0f, 1.0f, 8.0f});
        post->AddComponent<NavObstacleBox>()->size = {1.0f, 2.0f, 1.0f};
        post->SetActive(false);
    });
    for (int i = 0; i < 60; ++i) Drive(0.0f, 0.3f);
    EXPECT_GT(truck->Position().z, 12.0f) << "hidden, it is driven past";
    truck->SetPosition({0.0f, 0.0f, 0.0f});
    post->SetActive(true);
    engine.Step(kStep);
    for (int i = 0; i < 60; ++i) Drive(0.0f, 0.3f);
    EXPECT_NEAR(truck->Position().z, 8.0f - 0.5f - 4.0f, 0.05f) << "shown, the body stops at it";
}

}  // namespace
}  // namespace scoop
