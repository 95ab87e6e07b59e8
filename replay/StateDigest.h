#pragma once

#include <cstdint>

namespace scoop {

class Engine;

// A cheap fingerprint of the game's state after a frame, kept with every recorded frame so a
// replay that goes another way is caught at the first frame where it does. It covers what any
// difference soon reaches: the random generator, the objects and routines alive, the frame
// count and scene, the game controller's money, stars, progress, truck and claw purchase, the
// truck's pose and the saves written. Counts are taken from Begin on, so what came before in
// the process does not matter.
class StateDigest {
public:
    void Begin();
    uint32_t Of(const Engine& engine) const;

private:
    uint64_t objectsAtBegin = 0;
    uint64_t routinesAtBegin = 0;
    int64_t savesAtBegin = 0;
};

}  // namespace scoop
