#pragma once

#include <cstdint>

#include "state/GameData.h"

namespace scoop {

// The first level whose price (factor x L x L + base) no int32 money can pay.
constexpr int32_t FirstUnpayableLevel(int64_t factor, int64_t base) {
    int64_t lo = 0;
    int64_t hi = 1 << 16;  // 15 x 65536^2 is far past the int32 range
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        if (factor * mid * mid + base > INT32_MAX) hi = mid;
        else lo = mid + 1;
    }
    return static_cast<int32_t>(lo);
}

// What play can put into the save record. A record outside these bounds did not come from the
// game and is treated as damage; the game itself never goes past them, so a record it wrote is
// never refused.
class RecordLimits {
public:
    RecordLimits() = delete;

    // A paid level ends at the first unpayable level; the four-level bundle bought one below it
    // gives three more. Free levels stop here as well.
    static constexpr int32_t BundleReach = 3;
    static constexpr int32_t MaxSpeedLevel = FirstUnpayableLevel(15, 10) + BundleReach;
    static constexpr int32_t MaxCapacityLevel = FirstUnpayableLevel(20, 15) + BundleReach;
    static constexpr int32_t MaxIncomeLevel = FirstUnpayableLevel(25, 20) + BundleReach;

    static constexpr int32_t MaxStars = 3;
    // Finishing the last level unlocks one past it.
    static constexpr int32_t MaxReachedLevel = GameData::LevelCount;
};

static_assert(FirstUnpayableLevel(15, 10) == 11966);
static_assert(FirstUnpayableLevel(20, 15) == 10363);
static_assert(FirstUnpayableLevel(25, 20) == 9269);

}  // namespace scoop
