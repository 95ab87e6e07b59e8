// A big house between the camera and the truck on a night level: it turns to a faint glass with
// its edges, as by day, the truck and the dark road showing through it, and once the truck has
// gone it is solid again in its own colour.
#include "PlayWindowFixture.h"
#include "engine/render/MeshRenderer.h"

namespace scoop::test {
namespace {

// Level 20, at night.
constexpr int kLevel = 19;

class NightGlassWindowTest : public PlayWindowTest {
protected:
    void SetUp() override { OpenLevel(kLevel); }
};

TEST_F(NightGlassWindowTest, ASeeThroughHouseAtNightIsAFaintGlassNotASlab) {
    BigHouseController* body = NorthFacingBigHouse();
    ASSERT_NE(body, nullptr) << "the level has no big house facing north";
    Node* house = body->GetNode()->Parent();
    const Vec3 scale = house->LossyScale();
    // Its wall, seen first with the truck parked south of it, before it ever turned see-through.
    const Vec3 south = house->Position() * Vec3(1.0f, 0.0f, 1.0f) - Vec3(0.0f, 0.0f, scale.z / 2.0f + 14.0f);
    const Vec3 wallPoint = house->Position() + Vec3(2.0f, 1.0f, -scale.z / 2.0f);
    PlaceTruck(south);
    StepFrames(150);
    RunFrames(1);
    const Vec2 wall = OnScreen(wallPoint) * Vec2(size);
    const Rgb before = At(wall.x, wall.y);

    PlaceTruck(house->Position() + Vec3(0.0f, 0.0f, scale.z / 2.0f + 1.5f + 4.0f));
    // The road beside the truck, seen over the house's roof (clear of its windows, which stay
    // lit), first with no house there at all, then through the see-through house.
    const Vec3 road = house->Position() * Vec3(1.0f, 0.0f, 1.0f) + Vec3(3.5f, 0.0f, scale.z / 2.0f + 6.0f);
    house->SetActive(false);
    StepFrames(150);
    RunFrames(1);
    const Vec2 p = OnScreen(road) * Vec2(size);
    const Rgb bare = At(p.x, p.y);
    house->SetActive(true);
    StepFrames(10);
    RunFrames(1);
    ASSERT_EQ(body->GetNode()->GetComponent<MeshRenderer>()->SharedMaterial()->name, "SeeThrough");
    Keep("night-see-through.png");
    const Rgb through = At(p.x, p.y);
    EXPECT_LT(through.Distance(bare), 40)
        << "the dark road shows through as it is: " << bare.r << "," << bare.g << "," << bare.b << " bare, "
        << through.r << "," << through.g << "," << through.b << " through the house";

    // Back to the south of it, the house shows solid again as it did, not bleached white.
    PlaceTruck(south);
    StepFrames(150);
    RunFrames(1);
    Keep("night-solid-again.png");
    const Rgb after = At(wall.x, wall.y);
    EXPECT_LT(after.Distance(before), 20) << "the wall was " << before.r << "," << before.g << "," << before.b
                                          << ", is " << after.r << "," << after.g << "," << after.b;
}

}  // namespace
}  // namespace scoop::test
