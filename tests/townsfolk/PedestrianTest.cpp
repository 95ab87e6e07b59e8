// Walkers and residents: the danger rule at its boundaries, the flight, the walk loop, going
// home, and the slow-down rule that follows the flight in the same frame.

#include "tests/townsfolk/TownsfolkFixture.h"

namespace scoop::townsfolktest {
namespace {

using PedestrianTest = TownsfolkTest;

TEST_F(PedestrianTest, TheDangerCheckKeepsItsBoundariesForBothKinds) {
    auto* walker = Walker({0.0f, 0.0f, 0.0f}, {{0.0f, 0.0f, 0.0f}});
    auto* resident = Resident({0.0f, 0.0f, -20.0f});
    Adopt();
    struct Case {
        const char* what;
        bool moving;
        float distance;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"exactly the safety distance does not frighten", true, kSafety, false, false},
        {"just inside it frightens", true, kSafety - 0.01f, false, true},
        {"between it and 1.5 times it a calm pedestrian stays calm", true, 1.2f * kSafety, false, false},
        {"... and a fleeing one keeps fleeing", true, 1.5f * kSafety - 0.01f, true, true},
        {"exactly 1.5 times it calms", true, 1.5f * kSafety, true, false},
        {"a truck that is not moving frightens nobody", false, 0.5f, false, false},
        {"... and calms a fleeing pedestrian at once", false, 0.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->moving = c.moving;
        walker->startRun = c.before;
        truck->SetPosition(walker->GetNode()->Position() + Vec3(c.distance, 0.0f, 0.0f));
        ASSERT_EQ(glm::distance(truck->Position(), walker->GetNode()->Position()), c.distance);
        walker->DangerCheck();
        EXPECT_EQ(walker->startRun, c.after) << "walker";

        resident->startRun = c.before;
        truck->SetPosition(resident->GetNode()->Position() + Vec3(0.0f, 0.0f, c.distance));
        ASSERT_EQ(glm::distance(truck->Position(), resident->GetNode()->Position()), c.distance);
        resident->DangerCheck();
        EXPECT_EQ(resident->startRun, c.after) << "resident";
    }
}

TEST_F(PedestrianTest, AWalkPointAtExactlyTwoAndAHalfIsReached) {
    // Two walkers, each aiming at its first point: one exactly 2.5 away, one a little farther.
    auto* reached = Walker({-10.0f, 0.0f, 0.0f}, {{-7.5f, 0.0f, 0.0f}, {-10.0f, 0.0f, 10.0f}});
    auto* short_ = Walker({10.0f, 0.0f, 0.0f}, {{12.51f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}});
    Adopt();
    ASSERT_EQ(glm::distance(reached->GetNode()->Position(), reached->walkPoints[0]->Position()), 2.5f);
    Steps(1);
    EXPECT_EQ(reached->i, 1);
    EXPECT_EQ(short_->i, 0);
    EXPECT_TRUE(AgentOf(short_)->HasPath()) << "it is sent to the point it aims at";
    EXPECT_TRUE(AgentOf(reached)->HasPath());

    // Walking on, it reaches its second and last point and starts the loop over.
    int frames = 0;
    while (reached->i != 0 && frames < 600) {
        Steps(1);
        ++frames;
    }
    EXPECT_EQ(reached->i, 0) << "after " << frames << " frames";
    EXPECT_LE(glm::distance(reached->GetNode()->Position(), reached->walkPoints[1]->Position()), 2.5f);
}

TEST_F(PedestrianTest, AWalkerWithOneWalkPointRetargetsItEveryFrame) {
    auto* w = Walker({0.0f, 0.0f, 0.0f}, {{1.0f, 0.0f, 0.0f}});
    Adopt();
    for (int f = 0; f < 30; ++f) {
        Steps(1);
        ASSERT_EQ(w->i, 0) << "frame " << f << ": the index stepped to 1 and wrapped";
        ASSERT_TRUE(AgentOf(w)->HasPath()) << "frame " << f;
    }
    EXPECT_LT(glm::distance(w->GetNode()->Position(), Vec3(1.0f, 0.0f, 0.0f)), 2.5f) << "it stays by its point";
}

TEST_F(PedestrianTest, AWalkIndexOutsideTheLoopStartsItOver) {
    auto* w = Walker({0.0f, 0.0f, 0.0f}, {{10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}});
    w->i = 7;  // as a scene could set it
    Adopt();
    Steps(30);
    EXPECT_EQ(w->i, 0);
    EXPECT_GT(w->GetNode()->Position().x, 0.5f) << "walking to the first point";
}

TEST_F(PedestrianTest, AWalkerLookingAroundStandsStillUntilFrightened) {
    auto* w = Walker({0.0f, 0.0f, 0.0f}, {{20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 20.0f}});
    Adopt();
    Steps(10);
    ASSERT_GT(w->GetNode()->Position().x, 0.05f) << "walking";
    AnimatorOf(w)->Play("LookArround");
    Steps(1);
    const Vec3 stood = w->GetNode()->Position();
    Steps(60);
    EXPECT_FALSE(AgentOf(w)->Enabled());
    EXPECT_EQ(w->GetNode()->Position(), stood) << "looking around, it does not move";

    // The truck comes up from the east, 3 units away: the agent is on again and it runs west.
    truck->SetPosition(stood + Vec3(3.0f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_TRUE(w->startRun);
    EXPECT_TRUE(AgentOf(w)->Enabled());
    EXPECT_TRUE(AnimatorOf(w)->CurrentStateIs("Run"));
    Steps(40);
    EXPECT_LT(w->GetNode()->Position().x, stood.x - 2.0f) << "away from the truck";
}

TEST_F(PedestrianTest, AFleeingResidentRunsToTheMirroredPointAndTheSlowDownRuleFollowsInTheSameFrame) {
    auto* r = Resident({0.0f, 0.0f, 0.0f});
    Node* dust = r->RunParticle.Get();
    Adopt();
    Steps(1);
    const Vec3 home = r->startPosition;
    truck->SetPosition(home + Vec3(0.0f, 0.0f, 4.0f));
    Steps(1);
    // From rest the agent has no speed yet: the flight's speed, flag and dust are undone.
    EXPECT_TRUE(r->startRun);
    EXPECT_EQ(r->newPos, home + (home - truck->Position()));
    EXPECT_EQ(AgentOf(r)->speed, kWalkSpeed);
    EXPECT_FALSE(AnimatorOf(r)->GetBool("Danger"));
    EXPECT_FALSE(dust->ActiveSelf());
    EXPECT_TRUE(AnimatorOf(r)->CurrentStateIs("Run"));

    // Once it has picked up more than 1 unit/s the flight's settings stay; the destination is
    // the truck mirrored through where it is now, recomputed as both move.
    bool settled = false;
    for (int f = 0; f < 60 && !settled; ++f) {
        truck->SetPosition(truck->Position() + Vec3(0.1f, 0.0f, -0.05f));
        Steps(1);
        const Vec3 p = r->GetNode()->Position();
        ASSERT_EQ(r->newPos, p + (p - truck->Position())) << "frame " << f;
        settled = glm::length(AgentOf(r)->Velocity()) > 1.0f;
    }
    ASSERT_TRUE(settled);
    EXPECT_EQ(AgentOf(r)->speed, kRunSpeed);
    EXPECT_TRUE(AnimatorOf(r)->GetBool("Danger"));
    EXPECT_TRUE(dust->ActiveSelf());
    EXPECT_FALSE(AnimatorOf(r)->GetBool("ImHome"));
    EXPECT_LT(r->GetNode()->Position().z, home.z) << "away from the truck";
}

TEST_F(PedestrianTest, HomeAtExactlyOneUnitIsNotHome) {
    auto* atOne = Resident({-10.0f, 0.0f, 0.0f});
    auto* inside = Resident({10.0f, 0.0f, 0.0f});
    Adopt();
    Steps(1);
    // Home is set a little away from where each stands; walking, each checks it before moving.
    atOne->startPosition = atOne->GetNode()->Position() + Vec3(1.0f, 0.0f, 0.0f);
    inside->startPosition = inside->GetNode()->Position() + Vec3(0.99f, 0.0f, 0.0f);
    for (auto* r : {atOne, inside}) {
        AnimatorOf(r)->SetBool("ImHome", false);
        AnimatorOf(r)->Play("Walk");
    }
    Steps(1);
    EXPECT_FALSE(AnimatorOf(atOne)->GetBool("ImHome"));
    EXPECT_TRUE(AnimatorOf(inside)->GetBool("ImHome"));
    EXPECT_TRUE(AgentOf(atOne)->HasPath()) << "sent home";
    Steps(120);
    EXPECT_TRUE(AnimatorOf(atOne)->GetBool("ImHome")) << "it walked home";
}

TEST_F(PedestrianTest, ACheeringResidentStandsAndKeepsItsFlagAndDust) {
    auto* r = Resident({0.0f, 0.0f, 0.0f});
    auto* looking = Resident({10.0f, 0.0f, 0.0f});
    Adopt();
    Steps(1);
    AnimatorOf(r)->Play("Cheer");
    AnimatorOf(r)->SetBool("Danger", true);
    r->RunParticle->SetActive(true);
    AnimatorOf(looking)->Play("LookAround");
    Steps(5);
    EXPECT_EQ(AgentOf(r)->speed, 0.0f);
    EXPECT_TRUE(AnimatorOf(r)->GetBool("Danger")) << "the slow-down rule waits while it cheers";
    EXPECT_TRUE(r->RunParticle->ActiveSelf());
    // Looking around it stands too, but the slow-down rule is not suspended.
    EXPECT_EQ(glm::length(AgentOf(looking)->Velocity()), 0.0f);
    EXPECT_EQ(AgentOf(looking)->speed, kWalkSpeed);
}

TEST_F(PedestrianTest, MissingReferencesAreReportedOnceAndSkipped) {
    auto* w = Walker({0.0f, 0.0f, 0.0f}, {});
    w->Player = nullptr;
    auto* r = Resident({10.0f, 0.0f, 0.0f});
    r->_nawMesh = nullptr;
    LogCapture log;
    Adopt();
    Steps(5);
    EXPECT_EQ(log.Count("WalkingPersonController on Walker1: no walk points; the walker cannot walk"), 1);
    EXPECT_EQ(log.Count("WalkingPersonController on Walker1: no truck (Player); nothing frightens the walker"), 1);
    EXPECT_EQ(log.Count("RunHumanController on Resident2: no navigation agent; the resident stands still"), 1);
}

}  // namespace
}  // namespace scoop::townsfolktest
