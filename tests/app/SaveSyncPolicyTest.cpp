// When the browser's storage takes the save: money coming in at most every two seconds,
// everything else at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/SaveSyncPolicy.h"

namespace scoop::test {
namespace {

struct Case {
    std::string what;
    std::function<void(GameData&)> change;
    bool atOnce;
};

TEST(SaveSyncPolicyTest, MoneyComingInWaitsAnythingElseSyncsAtOnce) {
    const std::vector<Case> cases = {
        {"money collected", [](GameData& d) { d.money += 7; }, false},
        {"an upgrade bought", [](GameData& d) { d.money -= 25; d.speedLevel1 += 1; }, true},
        {"money spent alone", [](GameData& d) { d.money -= 2; }, true},
        {"a claw instalment", [](GameData& d) { d.money -= 2; d.remainingMoney -= 2; }, true},
        {"the claw truck bought", [](GameData& d) { d.isClawBuyed = true; d.remainingMoney = 0; }, true},
        {"a star", [](GameData& d) { d.levelsStars[0] = 1; }, true},
        {"a level unlocked", [](GameData& d) { d.maxReachedLvl = 1; }, true},
        {"a level left", [](GameData& d) { d.level = 1; d.localLevel = 1; }, true},
        {"the tutorial passed", [](GameData& d) { d.isTutorialPasses = true; }, true},
        {"sound switched off", [](GameData& d) { d.Sound = false; }, true},
        {"the other truck", [](GameData& d) { d.CurrentTruckID = 1; }, true},
    };
    for (const Case& c : cases) {
        SaveSyncPolicy p;
        GameData d;
        p.Written(d);
        ASSERT_TRUE(p.Due(0.0)) << "the page's first save syncs at once";
        p.Synced(0.0);
        c.change(d);
        p.Written(d);
        EXPECT_EQ(p.Due(100.0), c.atOnce) << c.what;
        EXPECT_TRUE(p.Due(SaveSyncPolicy::kMoneyDelayMs)) << c.what << ": waits two seconds at most";
    }
}

TEST(SaveSyncPolicyTest, ManyMoneySavesMakeOneSyncEveryTwoSeconds) {
    SaveSyncPolicy p;
    GameData d;
    p.Written(d);
    p.Synced(0.0);
    int syncs = 0;
    // A note credited every 50 ms for ten seconds.
    for (double t = 50.0; t <= 10000.0; t += 50.0) {
        d.money += 3;
        p.Written(d);
        if (p.Due(t)) {
            p.Synced(t);
            ++syncs;
        }
    }
    EXPECT_EQ(syncs, 5);
    // Money that came in and was spent again before a sync is a purchase.
    d.money += 40;
    p.Written(d);
    d.money -= 40;
    p.Written(d);
    EXPECT_TRUE(p.Due(10050.0));
    // A save the policy cannot see into syncs at once.
    p.Synced(10050.0);
    p.Written(std::nullopt);
    EXPECT_TRUE(p.Due(10060.0));
}

}  // namespace
}  // namespace scoop::test
