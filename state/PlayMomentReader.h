#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "sdk/PlayMoment.h"

namespace scoop {

class Engine;
class Node;

// Reads what the game is doing for the offline SDK's advert policy: the play time, a finger on
// the screen, the truck moving (it moved since the frame before), the reward panel or the
// settings open, the truck touching the upgrade area.
class PlayMomentReader {
public:
    explicit PlayMomentReader(Engine& engine);
    PlayMoment Read();

private:
    Engine& engine;
    Ref<Node> truck;
    int64_t frame = -1;
    Vec3 lastPosition{0.0f};  // where the truck was at the first read of `frame`
    bool movedIntoFrame = false;
};

}  // namespace scoop
