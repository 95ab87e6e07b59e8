/*
 * Computes both reward amounts in 64 bits and narrows them to int only at the end, so large levels
 * cannot wrap.
 */
#include "chests/RewardAmounts.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace scoop {
namespace {

int Saturated(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// With r = 50 and maxReachedLvl = 3 this gives 2 x 250 x 4 = 2000.
int RewardAmounts::ChestReward(int r, int maxReachedLvl) {
    // Fits in 64 bits for every pair of int32 inputs.
    return Saturated(2 * (200 + static_cast<std::int64_t>(r)) *
                     (static_cast<std::int64_t>(maxReachedLvl) + 1));
}

// Level 0 gives 0; from level 4294968 on, the result stays at the int32 maximum.
int RewardAmounts::FreeReward(int maxReachedLvl) {
    return Saturated(static_cast<std::int64_t>(maxReachedLvl) * 500);
}

}  // namespace scoop
