/*
 * Plays levels in a headless game and checks the live state, the bot's statistics and the save
 * file against each other. A test opens a HeadlessGame on a level, runs it for a number of steps
 * or until a condition holds, then reads GameController::instance, SaveSystem and the summary. The
 * persistent data path is shared by the whole process, so it must point to the test's folder
 * before a game starts. That folder is also how progress passes from one game to the next.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "bot/HeadlessGame.h"
#include "bot/PlayerBot.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";
// 600 seconds of 60 steps each, so 36000 steps of simulated time, however long they really take.
constexpr int64_t kTenMinutes = 600 * 60;

// Each test plays from its own fresh data directory.
class BotPlays : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // saves.
        dir = fs::temp_directory_path() /
              ("scoop_bot_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        UseDataDir(dir);
    }
    void TearDown() override {
        Paths::ResetPersistentDataPath();
        // One folder may lie inside another that is already gone; remove_all treats a missing path
        // as nothing to do.
        for (const auto& d : made) fs::remove_all(d);
    }
    // Emptying the folder first keeps an old save from being loaded. A test may call this again to
    // switch folders; the earlier ones stay on disk until TearDown.
    void UseDataDir(const fs::path& d) {
        fs::remove_all(d);
        fs::create_directories(d);
        made.push_back(d);
        Paths::SetPersistentDataPath(d);
    }
    static std::unique_ptr<HeadlessGame> Open(int level, uint64_t seed = 7) {
        HeadlessGame::Options o;
        o.contentDir = kContent;
        o.level = level;
        o.bot = true;
        o.seed = seed;
        auto game = std::make_unique<HeadlessGame>(o);
        std::string error;
        // Not fatal, since a fatal check needs a function that returns void. After a failed start
        // the caller still receives the game.
        EXPECT_TRUE(game->Start(error)) << error;
        return game;
    }
    // Where the bot stands, for a failure message.
    static std::string Where(HeadlessGame& game) {
        // Indexed by the numeric value of the bot's goal, so the order must follow that enum, and
        // a new goal needs an entry here.
        static const char* goals[] = {"none", "trash", "recycler", "money", "upgrade", "claw", "chest"};
        const GameController* gc = GameController::instance.Get();
        Scene* scene = game.GetEngine().ActiveScene();
        // This runs while a failure is being reported, so a level that never loaded must give a
        // text and not a crash.
        if (!gc || !gc->Player || !scene) return "no level";
        const Vec3 p = gc->Player->Position();
        std::string out = std::string("goal ") + goals[static_cast<int>(game.Bot()->CurrentGoal())] + ", truck at (" +
                          std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
        if (const Node* r = scene->FindWithTag("Recycle")) {
            out += ", recycler at (" + std::to_string(r->Position().x) + ", " + std::to_string(r->Position().z) + ")";
        }
        return out;
    }
    // A missing save gives an empty string, which would equal another missing one.
    static std::string SaveBytes() {
        std::ifstream in(SaveSystem::GetPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The summary without the wall-clock figures.
    static nlohmann::json Played(const HeadlessGame& game) {
        // Real frame times differ from run to run even when the games are identical, so they are
        // taken out before comparing.
        nlohmann::json j = game.Summary();
        j.erase("meanFrameMs");
        j.erase("worstFrameMs");
        return j;
    }

    fs::path dir;
    std::vector<fs::path> made;
};

TEST_F(BotPlays, TheFirstLevelIsPlayedToTheSecondStarAndTheSecondStartsFromItsSave) {
    // Outlives the first game, to be compared with what the second one starts with.
    int money = 0;
    {
        // The inner block destroys this game before the second opens, because both are reached
        // through the one GameController::instance.
        auto game = Open(0);
        // Stop as soon as the whole loop has been played once: collect, unload, be paid, buy.
        const bool done = game->Run(kTenMinutes, [&] {
            const GameController* gc = GameController::instance.Get();
            const auto& s = game->Bot()->GetStats();
            // The controller is tested for null before its level is read. The other conditions
            // make sure that each stage of the loop has happened, not just that a level was
            // unlocked.
            return gc && s.piecesCollected > 0 && s.notesCredited > 0 && s.upgradesBought >= 1 && gc->maxReachedLvl >= 1;
        });
        const nlohmann::json summary = game->Summary();
        // Fatal, because the lines below dereference the controller and expect a finished loop.
        ASSERT_TRUE(done) << "not within 10 simulated minutes: " << summary.dump() << "; " << Where(*game);
        const GameController& gc = *GameController::instance.Get();
        EXPECT_EQ(game->GetEngine().ActiveScene()->BuildIndex(), 0);
        EXPECT_GE(gc.countofStars, 2);
        EXPECT_EQ(gc.maxReachedLvl, 1);

        // The save file holds what the level ended with.
        const GameData saved = SaveSystem::Load();
        EXPECT_EQ(saved.money, gc.money);
        EXPECT_EQ(saved.levelsStars[0], gc.countofStars);
        EXPECT_EQ(saved.maxReachedLvl, 1);
        // The bot may buy any of the three upgrades, so only their sum is certain to be at least
        // 1.
        EXPECT_GE(saved.speedLevel1 + saved.capacityLevel1 + saved.incomeLevel1, 1);
        money = saved.money;
    }
    // Read before the next game opens, since opening a level changes the save.
    const GameData before = SaveSystem::Load();
    auto game = Open(1);
    game->Run(1);
    const GameController* gc = GameController::instance.Get();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(game->GetEngine().ActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(gc->money, money);
    EXPECT_EQ(gc->maxReachedLvl, 1);
    // Stars belong to a level: the new one starts at 0, while those of the first stay in the
    // record.
    EXPECT_EQ(gc->countofStars, 0);
    EXPECT_EQ(gc->gameData.levelsStars[0], before.levelsStars[0]);
    // The upgrades bought in the first level carry over, so all three must match the save and not
    // start afresh.
    EXPECT_EQ(gc->updSystem->speedLevel, before.speedLevel1);
    EXPECT_EQ(gc->updSystem->capacityLevel, before.capacityLevel1);
    EXPECT_EQ(gc->updSystem->incomeLevel, before.incomeLevel1);
    // And the bot plays on there.
    game->Run(60 * 60, [&] { return game->Bot()->GetStats().piecesCollected >= 3; });
    // The run above stops after at most 3600 steps, one simulated minute, so a bot that gets stuck
    // fails here with its summary.
    EXPECT_GE(game->Bot()->GetStats().piecesCollected, 3) << game->Summary().dump();
}

TEST_F(BotPlays, TheSameSeedPlaysTheSameGame) {
    // Each run gets its own empty folder; otherwise the second would start from the first one's
    // save and differ for that reason.
    auto play = [&](const fs::path& d) {
        UseDataDir(d);
        auto game = Open(0, 11);
        // 2700 steps, or 45 simulated seconds.
        game->Run(45 * 60);
        return std::make_pair(Played(*game), SaveBytes());
    };
    const auto first = play(dir / "first");
    const auto second = play(dir / "second");
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Two games in which nothing happened would also be equal, so at least one piece must have
    // been collected.
    EXPECT_GT(first.first["piecesCollected"].get<int>(), 0) << first.first.dump();
}

TEST_F(BotPlays, OpeningALevelChangesOnlyTheSavedLevelAndScene) {
    // The stored level is 2 but the test opens 4, so the change shows. Level 4 already has a star,
    // which must survive the opening.
    GameData stored;
    stored.money = 321;
    stored.level = 2;
    stored.localLevel = 2;
    stored.maxReachedLvl = 5;
    stored.speedLevel1 = 6;
    stored.capacityLevel2 = 3;
    stored.levelsStars[1] = 3;
    stored.levelsStars[4] = 1;
    stored.Sound = false;
    ASSERT_TRUE(SaveSystem::Save(stored));

    HeadlessGame::Options o;
    o.contentDir = kContent;
    o.level = 4;
    HeadlessGame game(o);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    // Two steps let the start sequence run, which could otherwise move to another scene or
    // overwrite the record unnoticed.
    game.Run(2);

    // The start sequence stayed in the chosen scene and saved the record back unchanged.
    EXPECT_EQ(game.GetEngine().ActiveScene()->BuildIndex(), 4);
    GameData expected = stored;
    // These two fields alone may differ. Comparing the whole record catches a change in any other
    // that its equality covers.
    expected.level = 4;
    expected.localLevel = 4;
    EXPECT_EQ(SaveSystem::Load(), expected);
}

TEST_F(BotPlays, ALevelOutsideTheListIsRefused) {
    HeadlessGame::Options o;
    o.contentDir = kContent;
    o.level = 24;
    HeadlessGame game(o);
    std::string error;
    EXPECT_FALSE(game.Start(error));
    // The message has to repeat the option with its value, so that the user can see which argument
    // was refused.
    EXPECT_NE(error.find("--level 24"), std::string::npos) << error;
}

}  // namespace
}  // namespace scoop
