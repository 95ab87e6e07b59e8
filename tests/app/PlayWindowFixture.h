#pragma once

#include <cstdlib>
#include <string>

#include "GameWindowFixture.h"
#include "app/Screenshot.h"
#include "driving/PlayerController.h"
#include "driving/TouchPad.h"
#include "engine/core/Paths.h"
#include "engine/navigation/NavAgent.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"
#include "townsfolk/BigHouseController.h"

namespace scoop::test {

// A level of the game in the window, opened from a save record the test writes first (by
// default: the tutorial passed and the level reached), with helpers to place the truck, find
// where things show on the screen and keep what the window showed.
class PlayWindowTest : public GameWindowTest {
protected:
    void OpenLevel(int level, GameData record = {}) {
        Paths::SetPersistentDataPath(data.Path());
        RegisterGameComponents();
        record.isTutorialPasses = true;
        if (record.maxReachedLvl < level) record.maxReachedLvl = level;
        ASSERT_TRUE(SaveSystem::Save(record));
        realGame = true;
        GameWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, level, error)) << error;
        RunFrames(2);
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        Paths::ResetPersistentDataPath();
    }

    Scene& Level() { return *engine->ActiveScene(); }
    Node* Truck() const {
        GameController* gc = GameController::instance.Get();
        return gc ? gc->Player.Get() : nullptr;
    }
    // Puts the truck somewhere, as a reset to the start does.
    void PlaceTruck(Vec3 at, Vec3 heading = math::Forward) {
        Node* truck = Truck();
        truck->SetPosition(at);
        truck->SetRotation(math::LookRotation(heading));
    }
    // Steps the game without drawing (fast under the software renderer), then draws one frame.
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    // Where the window shows a world point, as shares of its width and height (y up).
    Vec2 OnScreen(Vec3 p) {
        const Camera* cam = Level().FindWithTag("MainCamera")->GetComponent<Camera>();
        const Vec3 s = cam->WorldToScreenPoint(p);
        return Vec2(s.x / static_cast<float>(size.x), s.y / static_cast<float>(size.y));
    }
    // The body of a big house whose front faces north, onto a road.
    BigHouseController* NorthFacingBigHouse() {
        for (BigHouseController* h : Level().FindComponents<BigHouseController>()) {
            const Node* house = h->GetNode()->Parent();
            if (h->GetNode()->name == "Body" && glm::dot(house->Forward(), Vec3(0.0f, 0.0f, 1.0f)) > 0.99f)
                return h;
        }
        return nullptr;
    }
    Vec2 PadCentre() {
        auto* pc = Truck()->GetComponent<PlayerController>();
        return pc->_touchPad->GetComponent<UiRect>()->ScreenCenter();
    }
    // SCOOP_WINDOW_SHOTS=dir keeps what the test saw, for a look by eye.
    void Keep(const std::string& name) {
        const char* dir = std::getenv("SCOOP_WINDOW_SHOTS");
        if (!dir || !*dir) return;
        std::string error;
        EXPECT_TRUE(Screenshot::WritePng(std::string(dir) + "/" + name, pixels, size.x, size.y, error))
            << error;
    }

    TempDir data{"level-window"};
};

}  // namespace scoop::test
