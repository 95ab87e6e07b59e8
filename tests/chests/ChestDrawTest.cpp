/*
 * Checks which chests of a group are shown and what their rewards come to. The draw tests replay
 * the group's random numbers from the same seed and compare the outcome chest by chest, with the
 * last child exempt from the draw. The amount tests step frames across the two-second mark, match
 * the rewards against the log, and then call the reward arithmetic directly up to the integer
 * limit.
 */
#include <climits>
#include <set>

#include "ChestFixture.h"
#include "chests/RewardAmounts.h"
#include "engine/core/Debug.h"

namespace scoop::testing {
namespace {

using ChestDraw = ChestTest;

// The draws the group will make for `count` chests from `seed`, replayed on the same generator.
std::vector<int> Draws(uint64_t seed, int count) {
    // Seeding resets the shared generator and the loop then advances it, so this has to run before
    // the level is built from the same seed. The upper bound is exclusive: draws are 0 to 14.
    Random::InitState(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Range(0, 15));
    return out;
}

TEST_F(ChestDraw, EachChestButTheLastChildIsShownWhenItsDrawHitsChancec) {
    struct Case {
        const char* what;
        int chancec;
        bool lastActive;
    };
    // 0 and 14 are the ends of the draw range; -1 and 15 lie just outside it and can never be hit.
    const Case cases[] = {
        {"chancec 0", 0, true},        {"chancec 14", 14, false},      {"chancec 7", 7, true},
        {"below the draws", -1, true}, {"above the draws", 15, false},
    };
    constexpr int kChests = 60;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Gives each case its own seed, 40 for chancec -1 up to 56 for 15. Adding 1 first keeps
        // the value from being negative when it is cast.
        const uint64_t seed = 40 + static_cast<uint64_t>(k.chancec + 1);
        const std::vector<int> draws = Draws(seed, kChests);
        ChestLevel c =
            Build({.chests = kChests, .chancec = k.chancec, .lastActive = k.lastActive, .seed = seed});
        int shown = 0;
        for (int i = 0; i < kChests; ++i) {
            const bool expected = draws[static_cast<size_t>(i)] == k.chancec;
            EXPECT_EQ(c.chests[static_cast<size_t>(i)]->GetNode()->ActiveSelf(), expected) << "chest " << i;
            shown += expected ? 1 : 0;
        }
        // The last child keeps what the scene gave it, whatever it holds.
        EXPECT_EQ(c.last->ActiveSelf(), k.lastActive);
        // 60 draws at 1 in 15 average 4 hits, so fewer than 15 is a loose upper bound.
        if (k.chancec < 0 || k.chancec > 14) {
            EXPECT_EQ(shown, 0);
        } else {
            EXPECT_GT(shown, 0) << "60 draws of 1 in 15 show some chest for these seeds";
            EXPECT_LT(shown, 15);
        }
    }
}

TEST_F(ChestDraw, AGroupOfOneChildLeavesItAlone) {
    ChestLevel c = Build({.chests = 0, .chancec = 3, .lastActive = false});
    Step();
    EXPECT_FALSE(c.last->ActiveSelf());
    EXPECT_FALSE(c.panel->ActiveSelf());
}

TEST_F(ChestDraw, TheAmountIsWorkedOutTwoSecondsAfterTheChestStartsAndLogged) {
    struct Case {
        int maxReachedLvl;
        std::set<int> amounts;
    };
    // The amount is 2 x (200 + r) x (maxReachedLvl + 1) for r in 4 to 9: 2 x 204 x 1 = 408 at the
    // low end of the first row, 2 x 209 x 2 = 836 at the high end of the second.
    const Case cases[] = {
        {0, {408, 410, 412, 414, 416, 418}},
        {1, {816, 820, 824, 828, 832, 836}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("maxReachedLvl " + std::to_string(k.maxReachedLvl));
        constexpr int kChests = 40;
        // 77 is in neither set of amounts, so a reward that was not yet worked out cannot pass for
        // one that was.
        ChestLevel c = Build({.chests = kChests, .maxReachedLvl = k.maxReachedLvl, .sceneSetReward = 77});
        for (Chest* chest : c.chests) Reveal(chest);
        LogCapture log;
        // 110 frames stop short of two seconds, which is 120 at 60 a second; the 20 after them go
        // past it.
        Frames(110);
        for (Chest* chest : c.chests) EXPECT_EQ(chest->reward, 77) << "still the scene-set amount before 2 s";
        EXPECT_TRUE(log.Lines().empty());
        Frames(20);
        std::set<int> seen;
        // A multiset, because 40 chests share six amounts and equal lines must be counted
        // separately.
        std::multiset<std::string> logged(log.Lines().begin(), log.Lines().end());
        for (Chest* chest : c.chests) {
            EXPECT_TRUE(k.amounts.count(chest->reward)) << chest->reward;
            seen.insert(chest->reward);
            // Each amount is one plain line.
            auto it = logged.find(std::to_string(chest->reward));
            ASSERT_NE(it, logged.end()) << chest->reward;
            // Erasing by iterator removes one line, not all equal ones, so each chest uses up its
            // own and any extra line is left over for the check below.
            logged.erase(it);
        }
        EXPECT_TRUE(logged.empty());
        // Every r from 4 to 9 turns up among 40 chests.
        EXPECT_EQ(seen, k.amounts);
        // Worked out once: a later level-up does not change it.
        c.Game().maxReachedLvl = 9;
        // With level 9 the smallest amount would be 2 x 204 x 10 = 4080, outside both sets, so a
        // recalculation would show.
        Frames(200);
        for (Chest* chest : c.chests) EXPECT_TRUE(k.amounts.count(chest->reward));
    }
}

TEST(RewardAmounts, SaturateInsteadOfWrappingIntoADebit) {
    EXPECT_EQ(RewardAmounts::ChestReward(4, 0), 408);
    EXPECT_EQ(RewardAmounts::ChestReward(9, 23), 10032);
    EXPECT_EQ(RewardAmounts::ChestReward(9, INT_MAX), INT_MAX);
    // 408 x 6000001 is about 2.45 billion, past the int limit of about 2.15 billion, so the result
    // stays at INT_MAX.
    EXPECT_EQ(RewardAmounts::ChestReward(4, 6000000), INT_MAX);
    EXPECT_EQ(RewardAmounts::FreeReward(0), 0);
    EXPECT_EQ(RewardAmounts::FreeReward(3), 1500);
    EXPECT_EQ(RewardAmounts::FreeReward(INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace scoop::testing
