#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "bot/HeadlessGame.h"
#include "bot/PlayerBot.h"
#include "engine/core/Paths.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

// The bot on level 2 with the offline SDK and its headless video screen: seed 17 shows two of
// the level's chests, one of them near the truck's start.
TEST(ChestBot, DrivesToAShownChestWatchesItsVideoAndClaimsTheFreeReward) {
    const fs::path dir = fs::temp_directory_path() / ("scoop_chest_bot_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Paths::SetPersistentDataPath(dir);
    GameData record;
    record.maxReachedLvl = 1;
    ASSERT_TRUE(SaveSystem::Save(record));
    {
        HeadlessGame::Options o;
        o.contentDir = fs::path(SCOOP_SOURCE_DIR) / "content";
        o.level = 1;
        o.bot = true;
        o.seed = 17;
        HeadlessGame game(o);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        const auto& chests = game.Bot()->GetChestStats();
        const bool done =
            game.Run(10 * 60 * 60, [&] { return chests.chestRewards >= 1 && chests.freeRewards >= 1; });
        ASSERT_TRUE(done) << game.Summary().dump();
        const GameController& gc = *GameController::instance.Get();
        EXPECT_EQ(chests.chestsSeen, 2);
        EXPECT_GE(chests.chestsOpened, 1);
        // 2 x (200 + r) x 2 for r in 4..9, once per chest credited.
        EXPECT_GE(chests.chestMoney, 816 * chests.chestRewards);
        EXPECT_LE(chests.chestMoney, 836 * chests.chestRewards);
        EXPECT_EQ(chests.freeMoney, 500 * gc.maxReachedLvl);
        // Everything credited is in the save file.
        EXPECT_EQ(SaveSystem::Load().money, gc.money);
    }
    Paths::ResetPersistentDataPath();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace scoop
