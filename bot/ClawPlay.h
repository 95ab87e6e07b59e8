#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Math.h"

namespace scoop {

class GameController;

// The player bot's dealings with the second truck, as a player would go about them: once the
// claw truck's purchase zone shows, keep the money for it instead of buying upgrades; go and
// stand in the zone when the money pays the price (or a good part of it); once bought, drive
// into the claw truck's bay with an empty container and play on with the claw.
class ClawPlay {
public:
    // A place to drive to: the bot steers there and stops.
    struct Errand {
        Vec3 target{0.0f};
        float arriveRadius = 1.0f;
    };

    // What the claw truck asks of the bot this frame, if anything; `carried` is the number of
    // pieces in the truck's container.
    std::optional<Errand> Next(const GameController& gc, Vec3 truck, int carried, int64_t frame);
    // True while the money is kept for the claw truck: while it is on offer, and once bought
    // until the bot drives it.
    bool SavingUp(const GameController& gc) const;
    // True when the claw truck waits in its bay: unload first, then switch, so that no piece
    // stays behind in the shovel truck's container.
    bool WantsEmptyContainer(const GameController& gc) const;

private:
    // A payment that stopped with money left (an odd price, a short visit): drive out and in.
    int lastRemaining = -1;
    int64_t lastPaidFrame = 0;
    int64_t leaveUntil = -1;
};

}  // namespace scoop
