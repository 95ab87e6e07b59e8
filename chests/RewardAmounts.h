#pragma once

namespace scoop {

// The money a chest and the free level reward give. Both grow with the highest level reached,
// which a save file may hold as large as int32 allows: the amounts saturate at the int32
// maximum instead of wrapping round into a debit.
struct RewardAmounts {
    // 2 x (200 + r) x (maxReachedLvl + 1).
    static int ChestReward(int r, int maxReachedLvl);
    // maxReachedLvl x 500.
    static int FreeReward(int maxReachedLvl);
};

}  // namespace scoop
