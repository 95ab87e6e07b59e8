#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

#include "bot/HeadlessGame.h"
#include "bot/PlayerBot.h"
#include "driving/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tutorial/CameraHintFollow.h"
#include "tutorial/GameHints.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";
constexpr int64_t kTenMinutes = 600 * 60;

class TutorialPlay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("scoop_tutorial_bot_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Paths::SetPersistentDataPath(dir);
    }
    void TearDown() override {
        Paths::ResetPersistentDataPath();
        fs::remove_all(dir);
    }
    static std::unique_ptr<HeadlessGame> Open() {
        HeadlessGame::Options o;
        o.contentDir = kContent;
        o.level = 0;
        o.bot = true;
        auto game = std::make_unique<HeadlessGame>(o);
        std::string error;
        EXPECT_TRUE(game->Start(error)) << error;
        return game;
    }
    static GameHints* Hints(HeadlessGame& game) {
        return game.GetEngine().ActiveScene()->FindComponent<GameHints>();
    }

    fs::path dir;
};

// From a fresh save the bot is led through the tutorial by playing: it collects what lies in
// view, unloads at the recycler when that shows, clears the town, and waits whenever the
// camera flies. The next start of the level is the level as placed.
TEST_F(TutorialPlay, AFreshSaveIsLedThroughTheTutorialToTheSecondStarAndTheNextStartSkipsIt) {
    {
        auto game = Open();
        game->Run(1);
        GameHints* hints = Hints(*game);
        ASSERT_NE(hints, nullptr);
        Scene& scene = *game->GetEngine().ActiveScene();
        EXPECT_EQ(hints->currentTask, 0);
        EXPECT_EQ(scene.FindWithTag("Recycle"), nullptr);
        EXPECT_TRUE(hints->FirstHint->ActiveInHierarchy());

        std::vector<int> tasks{0};
        int flightFrames = 0;
        bool movedInFlight = false;
        Vec3 heldAt{0.0f};
        const Node* truck = GameController::instance->Player.Get();
        const auto* pc = truck->GetComponent<PlayerController>();
        const bool done = game->Run(kTenMinutes, [&] {
            if (hints->currentTask != tasks.back()) tasks.push_back(hints->currentTask);
            if (!pc->canMove) {
                // Held for a flight: the truck stays where it was stopped.
                if (flightFrames++ == 0) heldAt = truck->Position();
                movedInFlight |= glm::distance(truck->Position(), heldAt) > 0.05f;
            } else {
                flightFrames = 0;
            }
            const GameController* gc = GameController::instance.Get();
            return gc->countofStars >= 2 && hints->currentTask == 4 && !hints->cameraHintFollow->Enabled();
        });
        ASSERT_TRUE(done) << game->Summary().dump() << ", task " << hints->currentTask;
        // 3 is passed through only when the truck happens to drive through the helper's volume.
        std::vector<int> expected = {0, 1, 2, 4};
        if (tasks.size() == 5) expected = {0, 1, 2, 3, 4};
        EXPECT_EQ(tasks, expected);
        EXPECT_FALSE(movedInFlight);
        EXPECT_TRUE(pc->canMove);
        EXPECT_TRUE(hints->WorlMap->ActiveInHierarchy());
        EXPECT_FALSE(hints->TruckChanges->ActiveInHierarchy());
        const GameData saved = SaveSystem::Load();
        EXPECT_TRUE(saved.isTutorialPasses);
        EXPECT_GE(saved.levelsStars[0], 2);
        EXPECT_GE(saved.maxReachedLvl, 1);
    }
    auto game = Open();
    game->Run(2);
    GameHints* hints = Hints(*game);
    ASSERT_NE(hints, nullptr);
    Scene& scene = *game->GetEngine().ActiveScene();
    EXPECT_FALSE(hints->Enabled());
    EXPECT_FALSE(hints->FirstHint->ActiveInHierarchy());
    EXPECT_FALSE(hints->SecondHint->ActiveInHierarchy());
    for (const Ref<Node>* part : {&hints->Recycler, &hints->Main, &hints->TruckChanges, &hints->WorlMap}) {
        EXPECT_TRUE((*part)->ActiveInHierarchy()) << (*part)->name;
    }
    EXPECT_NE(scene.FindWithTag("Recycle"), nullptr);
    // No flight, and the bot goes straight for the level's own trash.
    game->Run(60 * 60, [&] { return game->Bot()->GetStats().piecesCollected >= 2; });
    EXPECT_FALSE(hints->cameraHintFollow->Enabled());
    EXPECT_GE(game->Bot()->GetStats().piecesCollected, 2);
}

}  // namespace
}  // namespace scoop
