// The follow camera as the level data sets it, in the window: driven flat out in each direction
// at the slowest, a middle and the fastest speed level, the truck stays in the lower middle of
// the screen with the road ahead of it in view; in the upgrade area it shows above the panel.
#include "PlayWindowFixture.h"
#include "bot/BotFinger.h"
#include "engine/render/MeshRenderer.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::test {
namespace {

// A large day level with long straight roads.
constexpr int kLevel = 20;

class CameraWindowTest : public PlayWindowTest {
protected:
    void SetUp() override { OpenLevel(kLevel); }

    // The crossing nearest the town's middle: long roads lead off it every way.
    Vec3 MiddleCrossing() {
        Vec3 best(1e9f);
        for (const auto& child : Level().FindPath("World/Roads")->Children()) {
            const Vec3 p = child->Position();
            if (child->name.rfind("Crossing", 0) == 0 &&
                glm::length(Vec2(p.x, p.z)) < glm::length(Vec2(best.x, best.z))) {
                best = Vec3(p.x, 0.0f, p.z);
            }
        }
        return best;
    }
};

TEST_F(CameraWindowTest, DrivingFlatOutTheTruckStaysInTheLowerMiddleWithTheRoadAheadInView) {
    ASSERT_NE(Truck(), nullptr);
    const Vec3 middle = MiddleCrossing();
    GameController* gc = GameController::instance.Get();
    BotFinger finger(*engine);
    struct Way {
        const char* name;
        Vec2 drag;  // on the pad: screen right is world +x, screen up world +z
    };
    for (int speedLevel : {0, 12, 28}) {
        for (const Way& way :
             {Way{"north", {0, 1}}, Way{"east", {1, 0}}, Way{"south", {0, -1}}, Way{"west", {-1, 0}}}) {
            SCOPED_TRACE(std::string(way.name) + " at speed level " + std::to_string(speedLevel));
            gc->updSystem->speedLevel = speedLevel;
            const Vec3 heading(way.drag.x, 0.0f, way.drag.y);
            // Started back from the crossing, so that it is flat out and the camera has caught
            // up by the time it crosses.
            finger.Release();
            PlaceTruck(middle - heading * 30.0f, heading);
            StepFrames(90);
            for (int i = 0; i < 80; ++i) {
                finger.Drive(PadCentre(), way.drag);
                StepFrames(1);
            }
            RunFrames(1);
            const Vec3 p = Truck()->Position();
            const Vec2 at = OnScreen(p), nose = OnScreen(p + heading * 4.4f),
                       ahead = OnScreen(p + heading * 7.5f);
            EXPECT_GT(at.x, 0.3f);
            EXPECT_LT(at.x, 0.7f);
            EXPECT_GT(at.y, 0.25f) << "the lower middle";
            EXPECT_LT(at.y, 0.5f) << "the lower middle";
            // The shovel and some road beyond it: the way it goes, not the way it came.
            EXPECT_TRUE(nose.x > 0.05f && nose.x < 0.95f && nose.y > 0.05f && nose.y < 0.95f)
                << "nose at (" << nose.x << ", " << nose.y << ")";
            EXPECT_TRUE(ahead.x > 0.0f && ahead.x < 1.0f && ahead.y > 0.0f && ahead.y < 1.0f)
                << "3 m of road past the shovel at (" << ahead.x << ", " << ahead.y << ")";
            Keep("camera-" + std::string(way.name) + "-speed" + std::to_string(speedLevel) + ".png");
        }
    }
    finger.Release();
}

TEST_F(CameraWindowTest, InTheUpgradeAreaTheTruckShowsAboveTheUpgradePanel) {
    auto* area = Level().FindComponent<UpdateSpotContainer>();
    ASSERT_NE(area, nullptr);
    const Vec3 spot = area->GetNode()->Position();
    // Driven in from the south and stopped on the pad, as a player does.
    BotFinger finger(*engine);
    PlaceTruck(spot - Vec3(0.0f, 0.0f, 12.0f));
    StepFrames(60);
    for (int i = 0; i < 200 && glm::distance(Truck()->Position(), spot) > 1.0f; ++i) {
        finger.Drive(PadCentre(), Vec2(0.0f, 1.0f));
        StepFrames(1);
    }
    finger.Release();
    StepFrames(120);
    RunFrames(1);
    Node* panel = area->updatePanel.Get();
    ASSERT_TRUE(panel && panel->ActiveInHierarchy());
    const UiRect* rect = panel->GetComponent<UiRect>();
    const float panelTop = rect->screenMax.y / static_cast<float>(size.y);
    const Vec3 p = Truck()->Position();
    for (const Vec3 end : {p + Truck()->Forward() * 4.4f, p - Truck()->Forward() * 2.7f}) {
        const Vec2 s = OnScreen(end);
        EXPECT_GT(s.y, panelTop + 0.02f)
            << "the truck's end shows above the panel (its top at " << panelTop << ")";
        EXPECT_LT(s.y, 0.85f) << "and below the top bar";
    }
    Keep("upgrade-view.png");
}

TEST_F(CameraWindowTest, ATreeCrownBetweenTheCameraAndTheTruckTurnsSeeThrough) {
    // A park tree, the truck parked sideways just north of it, as close as its body goes: seen
    // from the south, the crown would hide its lower half.
    Node* tree = nullptr;
    for (const auto& t : Level().FindPath("World/Trees")->Children()) {
        if (!tree || t->Position().x > tree->Position().x) tree = t.get();
    }
    ASSERT_NE(tree, nullptr);
    PlaceTruck(tree->Position() * Vec3(1.0f, 0.0f, 1.0f) + Vec3(0.0f, 0.0f, 1.5f + tree->LocalScale().x),
               Vec3(1.0f, 0.0f, 0.0f));
    StepFrames(120);
    RunFrames(1);
    Keep("crown-see-through.png");
    const auto* crown = tree->Find("Crown")->GetComponent<MeshRenderer>();
    EXPECT_EQ(crown->SharedMaterial()->name, "LeafGlass");
    // Driven away, the crown is solid again.
    PlaceTruck(tree->Position() * Vec3(1.0f, 0.0f, 1.0f) + Vec3(0.0f, 0.0f, 40.0f));
    StepFrames(120);
    EXPECT_NE(crown->SharedMaterial()->name, "LeafGlass");
}

}  // namespace
}  // namespace scoop::test
