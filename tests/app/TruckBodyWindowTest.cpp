// The truck as a solid in the window: driven straight at a house it stops with its shovel at the
// wall, and driven up to the money spot it finds the cheering crowd round the spot, moved aside
// where its body comes, never inside it.
#include "PlayWindowFixture.h"
#include "bot/BotFinger.h"
#include "engine/navigation/NavFootprints.h"
#include "townsfolk/StaticHumanController.h"

namespace scoop::test {
namespace {

// Level 6: big houses, a crowd at the money spot.
constexpr int kLevel = 5;

class TruckBodyWindowTest : public PlayWindowTest {
protected:
    void SetUp() override { OpenLevel(kLevel); }

    void DriveFor(Vec2 drag, int frames) {
        BotFinger finger(*engine);
        for (int i = 0; i < frames; ++i) {
            finger.Drive(PadCentre(), drag);
            StepFrames(1);
        }
        finger.Release();
        StepFrames(30);
    }
    bool BodyOverlaps() {
        std::vector<NavRect> body;
        Truck()->GetComponent<NavAgent>()->BodyAt(Truck()->Position(), Truck()->Rotation(), body);
        return Level().GetSystem<NavigationSystem>().Footprints().Overlaps(body);
    }
};

TEST_F(TruckBodyWindowTest, DrivenAtAHouseTheTruckStopsWithItsShovelAtTheWall) {
    // A house facing south onto a road: the truck comes up the road's middle from the south.
    Node* house = nullptr;
    for (const auto& h : Level().FindPath("World/Houses")->Children()) {
        if (glm::dot(h->Forward(), Vec3(0.0f, 0.0f, -1.0f)) > 0.99f &&
            (!house || h->Position().x > house->Position().x)) {
            house = h.get();
        }
    }
    ASSERT_NE(house, nullptr);
    const Vec3 front =
        house->Position() * Vec3(1.0f, 0.0f, 1.0f) - Vec3(0.0f, 0.0f, house->LossyScale().z / 2.0f);
    PlaceTruck(front - Vec3(0.0f, 0.0f, 14.0f));
    StepFrames(60);
    DriveFor(Vec2(0.0f, 1.0f), 120);
    RunFrames(1);
    Keep("truck-at-wall.png");
    EXPECT_FALSE(BodyOverlaps());
    EXPECT_NEAR(Truck()->Position().z, front.z - 4.35f, 0.1f) << "its shovel's teeth at the wall";
}

TEST_F(TruckBodyWindowTest, TheCrowdStandsRoundTheMoneySpotAndIsMovedAsideByTheTruck) {
    Node* spot = Level().FindPath("MoneySpot");
    ASSERT_NE(spot, nullptr);
    auto crowd = Level().FindComponents<StaticHumanController>();
    ASSERT_FALSE(crowd.empty());
    const Vec3 at = spot->Position() * Vec3(1.0f, 0.0f, 1.0f);
    for (const StaticHumanController* s : crowd) {
        EXPECT_GT(glm::distance(s->GetNode()->Position() * Vec3(1.0f, 0.0f, 1.0f), at), 7.0f)
            << "round the spot, not on it";
    }
    // Driven from the spot straight at the nearest spectator and on through where it stood.
    const Node* fan = crowd.front()->GetNode();
    Vec3 toward = fan->Position() - at;
    toward.y = 0.0f;
    toward = glm::normalize(toward);
    PlaceTruck(at, toward);
    StepFrames(60);
    RunFrames(1);
    Keep("crowd-money-spot.png");
    DriveFor(Vec2(toward.x, toward.z), 40);
    std::vector<NavRect> body;
    Truck()->GetComponent<NavAgent>()->BodyAt(Truck()->Position(), Truck()->Rotation(), body);
    for (const StaticHumanController* s : crowd) {
        const Vec3 p = s->GetNode()->Position();
        for (const NavRect& r : body) {
            const float a = glm::radians(r.yawDegrees);
            const Vec2 d = Vec2(p.x, p.z) - r.centre;
            const Vec2 local(glm::dot(d, Vec2(std::cos(a), -std::sin(a))),
                             glm::dot(d, Vec2(std::sin(a), std::cos(a))));
            EXPECT_FALSE(std::abs(local.x) < r.half.x && std::abs(local.y) < r.half.y)
                << s->GetNode()->name << " stands inside the truck";
        }
    }
}

}  // namespace
}  // namespace scoop::test
