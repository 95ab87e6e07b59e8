// A data folder that takes no writes: the game still opens the level it was asked for and plays.

#include <gtest/gtest.h>

#include "bot/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "state/SaveFaults.h"
#include "state/SaveSystem.h"
#include "support/TempDir.h"

namespace scoop {
namespace {

// Mended: --level wrote the chosen scene into the save and the level's controller read the file
// back; with the write refused it found the old scene and switched back to it.
TEST(ReadOnlyData, TheChosenLevelIsPlayedWhenTheSaveCannotBeWritten) {
    test::TempDir data("readonly");
    Paths::SetPersistentDataPath(data.Path());
    GameData stored;
    stored.maxReachedLvl = 5;
    ASSERT_TRUE(SaveSystem::Save(stored));
    SaveFaults faults;
    faults.failWritesFrom = 1;
    SaveFaults::Inject(faults);
    struct Restore {
        ~Restore() {
            SaveFaults::Inject({});
            Paths::ResetPersistentDataPath();
        }
    } restore;
    {
        HeadlessGame::Options o;
        o.contentDir = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";
        o.level = 3;
        HeadlessGame game(o);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        game.Run(10);
        ASSERT_NE(game.GetEngine().ActiveScene(), nullptr);
        EXPECT_EQ(game.GetEngine().ActiveScene()->BuildIndex(), 3);
        ASSERT_TRUE(GameController::instance);
        EXPECT_EQ(GameController::instance->localLevel, 3);
        EXPECT_EQ(GameController::instance->maxReachedLvl, 5);
    }
    SaveFaults::Inject({});
    EXPECT_EQ(SaveSystem::TryLoad().data, stored) << "nothing reached the file";
}

}  // namespace
}  // namespace scoop
