#pragma once

#include <optional>

#include "state/GameData.h"

namespace scoop {

// When the browser's copy of the save (IndexedDB) is brought up to the save file. The game
// writes its save at every change of money, several times a second while money comes in,
// and each sync of the storage costs the page a copy of the folder. Money coming in is synced
// at most every kMoneyDelayMs, so a killed page loses at most that much of it; anything else
// (a purchase, which takes money; a star; an unlock; a level left; a setting) is synced at once.
// Going to the background and closing the page sync at once as well (the page does that).
class SaveSyncPolicy {
public:
    static constexpr double kMoneyDelayMs = 2000.0;

    // A save was written: the record the file now holds, or none when it is not known (then
    // it is taken as one that must not wait).
    void Written(const std::optional<GameData>& record);
    // A sync should start now.
    bool Due(double nowMs) const;
    // A sync started now: it takes everything written so far.
    void Synced(double nowMs);
    bool Pending() const { return dirty; }

    // True when going from `from` to `to` is money coming in and nothing else.
    static bool OnlyMoneyIn(const GameData& from, const GameData& to);

private:
    std::optional<GameData> synced;  // what the last sync took; none: not known
    std::optional<GameData> last;    // the last record written
    bool dirty = false;              // written since the last sync
    bool urgent = false;
    double lastSyncMs = -1e30;
};

}  // namespace scoop
