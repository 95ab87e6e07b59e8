// The townsfolk in the window, on a real level with big houses: the truck parked on the road
// behind a big house turns it see-through, so the truck's cab shows through it, and a walker
// next to the truck runs off, its legs swinging.
#include "PlayWindowFixture.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "townsfolk/BigHouseController.h"
#include "townsfolk/WalkingPersonController.h"

namespace scoop::test {
namespace {

// The sixth level is the first with big houses.
constexpr int kLevel = 5;

class TownsfolkWindowTest : public PlayWindowTest {
protected:
    void SetUp() override { OpenLevel(kLevel); }

    // Puts a navigation agent's node somewhere else, as a reset to the start does.
    static void Move(Node* n, Vec3 to) {
        n->SetPosition(to);
        if (auto* a = n->GetComponent<NavAgent>()) a->Warp(to);
    }
    // Where the window shows a world point, in engine coordinates (y up).
    Vec2 OnScreenPixels(Vec3 p) { return OnScreen(p) * Vec2(size); }
};

TEST_F(TownsfolkWindowTest, ABigHouseBetweenTheCameraAndTheTruckTurnsSeeThrough) {
    BigHouseController* body = NorthFacingBigHouse();
    ASSERT_NE(body, nullptr) << "the level has no big house facing north";
    const Node* house = body->GetNode()->Parent();
    const Vec3 scale = house->LossyScale();
    // On the road just north of the house, its front 1.5 m back from the road's edge.
    const Vec3 spot = house->Position() + Vec3(0.0f, 0.0f, scale.z / 2.0f + 1.5f + 4.0f);
    Node* truck = Truck();
    ASSERT_NE(truck, nullptr);
    Move(truck, spot);
    RunFrames(150);  // the camera catches up with the truck
    auto* renderer = body->GetNode()->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial()->name, "SeeThrough");
    EXPECT_EQ(renderer->SharedMaterial()->color.a, 0.0f);
    Keep("townsfolk-see-through.png");

    // The cab's green shows where the house would hide the truck's rear.
    const Vec2 rear = OnScreenPixels(truck->Position() + Vec3(0.0f, 1.0f, -2.0f));
    const Rgb seen = At(rear.x, rear.y);
    EXPECT_GT(seen.g, seen.r) << "the truck's body, not the house's wall: " << seen.r << "," << seen.g << ","
                              << seen.b;

    // Driving off the house's front turns it solid again.
    Move(truck, spot + Vec3(0.0f, 0.0f, 30.0f));
    RunFrames(150);
    EXPECT_EQ(renderer->SharedMaterial()->name, body->startMaterial->name);
    EXPECT_EQ(renderer->SharedMaterial()->color, body->startMaterial->color)
        << "in its own colour, not bleached";
}

TEST_F(TownsfolkWindowTest, AWalkerNextToTheTruckRunsOffSwingingItsLegs) {
    auto walkers = Level().FindComponents<WalkingPersonController>();
    ASSERT_FALSE(walkers.empty());
    WalkingPersonController* w = walkers.front();
    Node* truck = Truck();
    Move(w->GetNode(), truck->Position() + Vec3(3.0f, 0.0f, 0.0f));
    RunFrames(20);
    Node* leg = w->GetNode()->Find("Body/LegL");
    ASSERT_NE(leg, nullptr);
    const Quat before = leg->LocalRotation();
    RunFrames(10);
    EXPECT_TRUE(w->startRun);
    EXPECT_TRUE(w->_animator->CurrentStateIs("Run"));
    EXPECT_GT(math::Angle(before, leg->LocalRotation()), 5.0f) << "the legs swing";
    EXPECT_GT(glm::distance(w->GetNode()->Position(), truck->Position()), 3.6f) << "it ran off";
    Keep("townsfolk-fleeing.png");
}

}  // namespace
}  // namespace scoop::test
