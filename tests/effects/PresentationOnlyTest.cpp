// The effects are presentation only: the bot's game is the same, to the byte of its save,
// whether they run or not.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/HeadlessGame.h"
#include "effects/CashInFeedback.h"
#include "effects/CrusherFeedback.h"
#include "effects/EnginePitch.h"
#include "effects/LevelIntro.h"
#include "effects/MoneyRoll.h"
#include "effects/PickupFeedback.h"
#include "effects/StarFanfare.h"
#include "effects/TitleCamera.h"
#include "effects/UiSounds.h"
#include "effects/UpgradeFeedback.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Scene.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop::test {
namespace {

// Plays the same level with the same bot and seed twice, once with the effect components running
// and once with them disabled, then compares the summaries and the bytes of the saves. Play builds
// a new headless game over its own temporary data folder for each run, and Disable switches off
// the components of the listed types that a scene holds. The data path is shared by the whole
// process, so the runs go one after the other and each resets it at its end.
template <class... T>
void Disable(Scene& scene) {
    (([&] {
         for (T* c : scene.FindComponents<T>()) c->SetEnabled(false);
     }()),
     ...);
}

struct Played {
    std::string save;
    nlohmann::json summary;
};

Played Play(int level, bool effects) {
    TempDir data("presentation");
    Paths::SetPersistentDataPath(data.Path());
    HeadlessGame::Options o;
    o.contentDir = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";
    o.level = level;
    o.bot = true;
    o.seed = 3;
    Played out;
    {
        HeadlessGame game(o);
        std::string error;
        EXPECT_TRUE(game.Start(error)) << error;
        Engine& engine = game.GetEngine();
        auto off = [](Scene& s) {
            Disable<PickupFeedback, MoneyRoll, CashInFeedback, UpgradeFeedback, StarFanfare, UiSounds,
                    EnginePitch, CrusherFeedback, TitleCamera, LevelIntro>(s);
        };
        if (!effects) {
            off(*engine.ActiveScene());
            // A scene started later brings its own components, still enabled, so the hook disables
            // those as well. The earlier handler is copied and called first, so replacing the hook
            // does not lose it.
            auto counted = engine.onSceneStarted;
            engine.onSceneStarted = [counted, off](Scene& s) {
                if (counted) counted(s);
                off(s);
            };
        }
        game.Run(150 * 60);
        out.summary = game.Summary();
        // Frame times vary with the machine and its load, so equal games would compare unequal
        // with them.
        out.summary.erase("meanFrameMs");
        out.summary.erase("worstFrameMs");
    }
    // The inner block has destroyed the game by now, so anything written during its destruction is
    // in these bytes.
    out.save = TempDir::Read(data.Path() / "data.qnd");
    Paths::ResetPersistentDataPath();
    return out;
}

TEST(PresentationOnly, TheBotPlaysTheSameGameWithAndWithoutTheEffects) {
    for (int level : {1, 9}) {
        SCOPED_TRACE(level);
        const Played with = Play(level, true);
        const Played without = Play(level, false);
        EXPECT_GT(with.summary["upgradesBought"].get<int>(), 0) << "a run that bought nothing proves little";
        EXPECT_EQ(with.summary, without.summary);
        EXPECT_TRUE(with.save == without.save) << "the saves differ";
    }
}

}  // namespace
}  // namespace scoop::test
