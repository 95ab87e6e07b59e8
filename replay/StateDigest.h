#pragma once

#include <cstdint>

namespace scoop {

class Engine;

// A cheap fingerprint of the game's state after a frame, kept with every recorded frame so a
// replay that goes another way is caught at the first frame where it does. It covers what any
// difference soon reaches: the random generator, the routines alive, the frame count, the
// scene and its components (all, and those on active nodes), the game controller's money,
// stars, progress, truck and claw purchase, the truck's pose and the saves written. Counts
// are taken from Begin on, so what came before in the process does not matter.
class StateDigest {
public:
    void Begin();
    uint32_t Of(const Engine& engine) const;

    // The routines alive and the saves written since Begin.
    struct Counts {
        int64_t routines = 0;
        int64_t saves = 0;
    };
    Counts Since() const;
    // Counts on from `counts` as if they had been made here (a replay that starts mid-game).
    void Rebase(const Counts& counts);

private:
    uint64_t routinesAtBegin = 0;
    int64_t savesAtBegin = 0;
};

}  // namespace scoop
