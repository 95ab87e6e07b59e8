#pragma once

#include <optional>

#include "sdk/PlayMoment.h"

namespace scoop {

// When the offline SDK shows an interstitial the game asks for: only at a natural break, the
// truck just driven into the upgrade area or a level's end, and then never while a finger is
// down, the truck moves, a panel or one of the SDK's own screens is up, within `spacing` of the
// last one, or in the first `firstGameSeconds` of a player's first game.
class AdvertPolicy {
public:
    enum class Break { None, UpgradeArea, LevelEnd };
    // Wait: not now, but the break lasts (the truck is still rolling into the upgrade area);
    // ask again at the next frame.
    enum class Verdict { Show, Wait, Refuse };

    struct Settings {
        double spacing = 120.0;
        double firstGameSeconds = 180.0;
    };
    struct History {
        std::optional<double> lastShownAt;  // game seconds
        double firstGamePlayed = 0.0;       // seconds of the player's first game played so far
    };

    static Verdict Decide(Break at, const PlayMoment& now, bool sdkScreenUp, const History& history,
                          const Settings& settings);
};

}  // namespace scoop
