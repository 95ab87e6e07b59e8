// The claw level's hint on the shipped third level, and its camera on a small scene.
#include <gtest/gtest.h>

#include <cmath>

#include "bot/HeadlessGame.h"
#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"
#include "tutorial/CameraClawFollow.h"
#include "tutorial/ClawLevelHints.h"

namespace scoop {
namespace {

constexpr int kHintScene = 2;
constexpr int kFps = 60;

class ClawLevelHintsTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::SetPersistentDataPath(data.Path()); }
    void TearDown() override {
        game.reset();
        Paths::ResetPersistentDataPath();
    }
    void Open(int maxReached) {
        game.reset();
        GameData record;
        record.maxReachedLvl = maxReached;
        SaveSystem::Save(record);
        HeadlessGame::Options o;
        o.contentDir = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";
        o.level = kHintScene;
        game = std::make_unique<HeadlessGame>(o);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        Scene& s = *game->GetEngine().ActiveScene();
        hint = s.FindComponent<ClawLevelHints>();
        Node* cam = s.FindPath("Main Camera");
        ASSERT_TRUE(hint && cam);
        camera = cam->GetComponent<CameraClawFollow>();
        follow = cam->GetComponent<CameraFollow>();
        truckChanges = s.FindPath("TruckChanges");
        player = GameController::instance->Player->GetComponent<PlayerController>();
        ASSERT_TRUE(camera && follow && truckChanges && player);
    }
    float FromPose() const {
        return glm::length(camera->GetNode()->Position() - camera->changeTruckCameraPosition);
    }

    test::TempDir data{"claw-hint"};
    std::unique_ptr<HeadlessGame> game;
    ClawLevelHints* hint = nullptr;
    CameraClawFollow* camera = nullptr;
    CameraFollow* follow = nullptr;
    Node* truckChanges = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(ClawLevelHintsTest, WhileTheThirdLevelIsTheHighestReachedEveryLoadShowsTheSwitchZones) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "reloaded");
        Open(2);
        // As the scene starts: hidden zones, the hint camera off.
        EXPECT_FALSE(truckChanges->ActiveSelf());
        EXPECT_FALSE(camera->Enabled());
        const float startDistance = FromPose();
        game->Run(1);
        EXPECT_EQ(hint->currentTask, 3);
        EXPECT_TRUE(truckChanges->ActiveSelf());
        EXPECT_TRUE(camera->Enabled());
        EXPECT_FALSE(player->canMove);
        game->Run(kFps * 2);
        // Flying to the pose, the follow camera off, the truck held.
        EXPECT_FALSE(follow->Enabled());
        EXPECT_FALSE(player->canMove);
        EXPECT_LT(FromPose(), startDistance * 0.2f);
        game->Run(kFps * 3 / 2);
        // About 3 s on, the camera is handed back and the truck released.
        EXPECT_FALSE(camera->Enabled());
        EXPECT_TRUE(follow->Enabled());
        EXPECT_TRUE(player->canMove);
        EXPECT_FLOAT_EQ(camera->timer, 3.0f);
        game->Run(kFps);
        EXPECT_FALSE(camera->Enabled());
        EXPECT_EQ(hint->currentTask, 3);
    }
}

TEST_F(ClawLevelHintsTest, BeforeAndAfterThatLevelNoHintFlies) {
    struct Case {
        int maxReached;
        // Past the hint's level the zones show without it, so that the claw truck can still be
        // taken here; before it they keep the scene's state.
        bool zonesShown;
    };
    for (const Case c : {Case{1, false}, Case{3, true}, Case{9, true}}) {
        SCOPED_TRACE(c.maxReached);
        Open(c.maxReached);
        game->Run(kFps);
        EXPECT_EQ(hint->currentTask, 0);
        EXPECT_EQ(truckChanges->ActiveSelf(), c.zonesShown);
        EXPECT_FALSE(camera->Enabled());
        EXPECT_TRUE(follow->Enabled());
        EXPECT_TRUE(player->canMove);
    }
}

TEST_F(ClawLevelHintsTest, ReachingTheThirdLevelDuringPlayFiresTheHintThen) {
    Open(1);
    game->Run(10);
    EXPECT_EQ(hint->currentTask, 0);
    GameController::instance->maxReachedLvl = 2;
    game->Run(1);
    EXPECT_EQ(hint->currentTask, 3);
    EXPECT_TRUE(truckChanges->ActiveSelf());
    EXPECT_FALSE(player->canMove);
}

// Enabled before the hint fires, the hint camera would only hold the follow camera off: which
// is why the scenes start it disabled.
TEST(CameraClawFollowTest, EnabledWhileNoHintRunsItOnlyKeepsTheFollowCameraOff) {
    RegisterEngineComponents();
    RegisterGameComponents();
    Engine engine({});
    auto scene = std::make_unique<Scene>("Hint");
    Node* cam = scene->CreateNode("Camera");
    cam->SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    auto* follow = cam->AddComponent<CameraFollow>();
    auto* claw = cam->AddComponent<CameraClawFollow>();
    Node* hintNode = scene->CreateNode("Hint");
    auto* hint = hintNode->AddComponent<ClawLevelHints>();
    claw->gameHint = hint;
    claw->cameraFollow = follow;
    claw->changeTruckCameraPosition = Vec3(50.0f);
    claw->smoothness = 5.0f;
    engine.AdoptScene(std::move(scene));
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(follow->Enabled());
    EXPECT_TRUE(claw->Enabled());
    EXPECT_EQ(cam->Position(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(claw->timer, 3.0f);
}

}  // namespace
}  // namespace scoop
