#include "app/SaveSyncPolicy.h"

namespace scoop {

bool SaveSyncPolicy::OnlyMoneyIn(const GameData& from, const GameData& to) {
    if (to.money < from.money) return false;
    GameData same = to;
    same.money = from.money;
    return same == from;
}

void SaveSyncPolicy::Written(const std::optional<GameData>& record) {
    // Against what was synced and what was written last: money that came in and went out
    // again between two syncs was spent, which must not wait either.
    if (!record || !synced || !OnlyMoneyIn(*synced, *record) || (last && !OnlyMoneyIn(*last, *record))) urgent = true;
    last = record;
    dirty = true;
}

bool SaveSyncPolicy::Due(double nowMs) const {
    if (!dirty) return false;
    return urgent || nowMs - lastSyncMs >= kMoneyDelayMs;
}

void SaveSyncPolicy::Synced(double nowMs) {
    synced = last;
    dirty = false;
    urgent = false;
    lastSyncMs = nowMs;
}

}  // namespace scoop
