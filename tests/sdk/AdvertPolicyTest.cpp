/*
 * Checks the advert decision as a plain table: each row describes one moment of play, and Decide
 * must answer show, wait or refuse. The same obstacle gives different answers by break: a finger,
 * a moving truck, an open panel or a screen that is up means wait inside the upgrade area but
 * refuse at a level's end. Limits of time give a refusal at either break.
 */
#include <gtest/gtest.h>

#include <optional>

#include "sdk/AdvertPolicy.h"

namespace scoop {
namespace {

using Break = AdvertPolicy::Break;
using Verdict = AdvertPolicy::Verdict;

TEST(AdvertPolicy, ShowsOnlyAtANaturalBreakWithTheGameAtRest) {
    struct Case {
        const char* what;
        Break at;
        // Rows fill these five flags by position, so a change of order here changes the meaning of
        // the whole table without a compile error.
        bool finger, moving, panel, inArea, screenUp;
        // Empty means none has been shown yet. The limit is inclusive: 1000 - 880 = 120 s allows
        // one, while 1000 - 881 = 119 s does not.
        std::optional<double> lastShownAt;  // game seconds; now is 1000
        double firstGamePlayed;
        Verdict expected;
    };
    // Exactly 180 s is already enough, as the row with 179.0 is refused and the one with 180.0
    // shows, so rows using this value test the other conditions alone.
    constexpr double kDone = 180.0;  // the first game's advert-free minutes are behind
    const Case cases[] = {
        {"stopped in the upgrade area, hands off", Break::UpgradeArea, false, false, false, true, false, {}, kDone, Verdict::Show},
        {"at a level's end", Break::LevelEnd, false, false, false, false, false, {}, kDone, Verdict::Show},
        {"a scoop, a money pick-up: no break", Break::None, false, false, false, false, false, {}, kDone, Verdict::Refuse},
        {"a finger down in the upgrade area", Break::UpgradeArea, true, false, false, true, false, {}, kDone, Verdict::Wait},
        {"rolling into the upgrade area", Break::UpgradeArea, false, true, false, true, false, {}, kDone, Verdict::Wait},
        {"the reward panel open in the area", Break::UpgradeArea, false, false, true, true, false, {}, kDone, Verdict::Wait},
        {"the SDK's video up in the area", Break::UpgradeArea, false, false, false, true, true, {}, kDone, Verdict::Wait},
        {"driven out of the upgrade area", Break::UpgradeArea, false, false, false, false, false, {}, kDone, Verdict::Refuse},
        {"a finger down at a level's end", Break::LevelEnd, true, false, false, false, false, {}, kDone, Verdict::Refuse},
        {"the truck moving at a level's end", Break::LevelEnd, false, true, false, false, false, {}, kDone, Verdict::Refuse},
        {"a panel open at a level's end", Break::LevelEnd, false, false, true, false, false, {}, kDone, Verdict::Refuse},
        {"a video up at a level's end", Break::LevelEnd, false, false, false, false, true, {}, kDone, Verdict::Refuse},
        {"1:59 after the last one", Break::LevelEnd, false, false, false, false, false, 881.0, kDone, Verdict::Refuse},
        {"2:00 after the last one", Break::LevelEnd, false, false, false, false, false, 880.0, kDone, Verdict::Show},
        {"pacing is no reason to wait", Break::UpgradeArea, false, false, false, true, false, 990.0, kDone, Verdict::Refuse},
        {"2:59 into the first game", Break::LevelEnd, false, false, false, false, false, {}, 179.0, Verdict::Refuse},
        {"3:00 into the first game", Break::LevelEnd, false, false, false, false, false, {}, 180.0, Verdict::Show},
        {"the first game at the upgrade area", Break::UpgradeArea, false, false, false, true, false, {}, 10.0, Verdict::Refuse},
    };
    for (const Case& c : cases) {
        // A new moment for each row keeps flags of the row before from leaking into this one.
        PlayMoment now;
        now.gameSeconds = 1000.0;
        now.fingerDown = c.finger;
        now.truckMoving = c.moving;
        now.panelOpen = c.panel;
        now.inUpgradeArea = c.inArea;
        const AdvertPolicy::History history{c.lastShownAt, c.firstGamePlayed};
        EXPECT_EQ(AdvertPolicy::Decide(c.at, now, c.screenUp, history, {}), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace scoop
