// A level opens on its own sight, then the camera comes down to the truck, at once when the
// finger takes the drag pad; the tutorial's level opens on the truck.

#include "EffectsFixture.h"
#include "effects/LevelIntro.h"
#include "engine/render/Camera.h"

namespace scoop::test {
namespace {

float FromTruck() {
    return glm::length(Camera::main->GetNode()->Position() - GameController::instance->Player->Position());
}

TEST_F(EffectsTest, ALevelOpensOnItsSightAndTheFingerBringsTheCameraToTheTruck) {
    Open(4);  // a harbour: its shore
    const auto* intro = ActiveScene().FindComponent<LevelIntro>();
    ASSERT_NE(intro, nullptr);
    Run(20);
    EXPECT_LT(glm::length(Camera::main->GetNode()->Position() - (intro->focus + intro->offset)), 0.01f);
    const float far = FromTruck();
    finger->Drive(At("HUD/DragPad")->GetComponent<UiRect>()->ScreenCenter(), Vec2(0.0f));
    Run(30);  // the opening view alone would hold the camera for 72 frames
    EXPECT_LT(FromTruck(), far - 10.0f) << "the camera stayed on the opening view";
}

TEST_F(EffectsTest, TheTutorialsLevelOpensOnTheTruck) {
    Open(0);
    EXPECT_EQ(ActiveScene().FindComponent<LevelIntro>(), nullptr);
}

}  // namespace
}  // namespace scoop::test
