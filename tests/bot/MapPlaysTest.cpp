// The bot on the world map: from a fresh save it clears the first level, drives into the map's
// trigger, chooses the second level and plays it from the same save.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bot/HeadlessGame.h"
#include "bot/MapPlay.h"
#include "bot/PlayerBot.h"
#include "driving/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

// 600 seconds at 60 frames a second, so 36000 frames is the most a run may take before it counts
// as stuck.
constexpr int64_t kTenMinutes = 600 * 60;

// The data folder belongs to the fixture while each test holds its game as a local, so the game is
// destroyed before the folder it saves to.
class MapPlays : public ::testing::Test {
protected:
    // An empty level leaves the choice of scene to the save; a number asks for that scene. The
    // start is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value, so the game comes back even when the start failed.
    std::unique_ptr<HeadlessGame> Open(std::optional<int> level) {
        HeadlessGame::Options o;
        o.contentDir = fs::path(SCOOP_SOURCE_DIR) / "content";
        o.level = level;
        o.bot = true;
        o.seed = 5;
        auto game = std::make_unique<HeadlessGame>(o);
        std::string error;
        EXPECT_TRUE(game->Start(error)) << error;
        return game;
    }
    // Looked up afresh on each call, since the active scene, and the panel with it, is replaced
    // when the level changes.
    static Node* Panel(HeadlessGame& game) { return game.GetEngine().ActiveScene()->FindPath("HUD/WorldMap/MapPanel"); }

    test::TempDataDir data{"map-bot"};
};

TEST_F(MapPlays, FromAFreshSaveTheBotClearsTheFirstLevelAndChoosesTheSecondOnTheMap) {
    auto game = Open(std::nullopt);
    bool mapSeen = false;
    GameData leaving;
    // The condition also records what it sees: mapSeen latches once the panel has shown, and
    // leaving is overwritten on each check in scene 0, so it ends as the last save read before the
    // switch.
    const bool switched = game->Run(kTenMinutes, [&] {
        Scene* scene = game->GetEngine().ActiveScene();
        if (scene->BuildIndex() == 0) {
            if (Node* panel = Panel(*game); panel && panel->ActiveInHierarchy()) mapSeen = true;
            leaving = SaveSystem::Load();
        }
        return scene->BuildIndex() != 0;
    });
    ASSERT_TRUE(switched) << "still on the first level after 10 simulated minutes: " << game->Summary().dump();
    EXPECT_TRUE(mapSeen) << "the level was left through the map";
    EXPECT_EQ(game->GetEngine().ActiveScene()->BuildIndex(), 1);
    EXPECT_GE(leaving.levelsStars[0], 2);

    // Level 2 runs from the same save: the money and the stars carried over.
    game->Run(2);
    // Fetched only after the switch, so that it is the second level's controller and not the
    // first's.
    const GameController& gc = *GameController::instance.Get();
    const GameData saved = SaveSystem::Load();
    EXPECT_EQ(saved.localLevel, 1);
    EXPECT_EQ(saved.levelsStars[0], leaving.levelsStars[0]);
    EXPECT_EQ(gc.money, leaving.money);
    EXPECT_EQ(gc.maxReachedLvl, 1);
    // The count may already hold pieces from the first level, so progress is measured from here:
    // three more within 3600 frames, one minute.
    const int64_t before = game->Bot()->GetStats().piecesCollected;
    game->Run(60 * 60, [&] { return game->Bot()->GetStats().piecesCollected >= before + 3; });
    EXPECT_GE(game->Bot()->GetStats().piecesCollected, before + 3) << game->Summary().dump();
    EXPECT_EQ(game->Summary()["levelsPlayed"].get<int>(), 2);
}

TEST_F(MapPlays, AMapOpenedBeforeTheLevelIsDoneIsClosedAndTheTruckDrivesOn) {
    // Past the tutorial, which keeps the map's access hidden at first.
    GameData saved;
    // Stored before the game opens, because the level reads the save as it starts.
    saved.isTutorialPasses = true;
    ASSERT_TRUE(SaveSystem::Save(saved));
    auto game = Open(0);
    game->Run(30);
    Node* truck = GameController::instance->Player.Get();
    Node* trigger = game->GetEngine().ActiveScene()->FindPath("WorldMapAccess/Trigger");
    ASSERT_TRUE(truck && trigger);
    // The truck is set on the trigger directly, and the few frames after it let the trigger
    // notice.
    truck->SetPosition(trigger->Position());
    game->Run(3);
    ASSERT_TRUE(Panel(*game)->ActiveInHierarchy());
    // The bot gets 120 frames, two seconds, to close the panel. Being able to move and then
    // collecting a piece show that the truck was released too.
    const bool closed = game->Run(120, [&] { return !Panel(*game)->ActiveInHierarchy(); });
    EXPECT_TRUE(closed) << "the bot closed the map";
    EXPECT_TRUE(truck->GetComponent<PlayerController>()->canMove);
    const bool collected = game->Run(60 * 60, [&] { return game->Bot()->GetStats().piecesCollected > 0; });
    EXPECT_TRUE(collected);
    EXPECT_EQ(game->GetEngine().ActiveScene()->BuildIndex(), 0);
}

TEST(MapPlayChoice, TheNextUnlockedLevelElseOneWithFewStarsElseThisOne) {
    // Levels count from 0, so 24 levels are 0 to 23, here all with three stars. From level 4 with
    // 9 reached the choice is 5, not 9. From 5 with 5 reached, 6 is locked and level 2 with its
    // one star is taken. From 23 there is no level 24, even though the reached value is 24.
    std::vector<int32_t> stars(24, 3);
    EXPECT_EQ(MapPlay::NextChoice(0, 1, stars, 24), 1);
    EXPECT_EQ(MapPlay::NextChoice(4, 9, stars, 24), 5) << "the following level, even when later ones are open";
    stars[2] = 1;
    EXPECT_EQ(MapPlay::NextChoice(5, 5, stars, 24), 2) << "the next level is locked: one to improve";
    EXPECT_EQ(MapPlay::NextChoice(23, 24, stars, 24), 2) << "after the last level";
    stars[2] = 3;
    EXPECT_EQ(MapPlay::NextChoice(23, 24, stars, 24), 23) << "everything done: this one again";
}

}  // namespace
}  // namespace scoop
