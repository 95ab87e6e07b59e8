#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace scoop {

class BotFinger;
class GameController;
class Node;
class Scene;

// The bot's use of the world map, as a player uses it: once the level is done it drives into
// the map's trigger, taps the entry of the next unlocked level and answers the pop-up where one
// asks; a map opened by chance before that is closed again with its close control.
class MapPlay {
public:
    explicit MapPlay(BotFinger& finger);

    // Forget the last level's map.
    void Reset();
    // This frame's map play; true when the map takes the finger and the rest of the bot waits.
    // After it, WantsDrive says whether the truck should head for DriveTarget.
    bool Step(Scene& scene, GameController& gc, bool levelDone, int64_t frame);
    bool WantsDrive() const { return drive; }
    Vec3 DriveTarget() const { return target; }

    // The entry the bot chooses: the level after this one if it is unlocked, else the first
    // unlocked level with fewer than two stars, else this one again.
    static int NextChoice(int current, int maxReached, const std::vector<int32_t>& stars, int entries);

private:
    bool Tap(Node* control, int64_t frame);

    BotFinger& finger;
    bool drive = false;
    Vec3 target{0.0f};
    int64_t openedFrame = -1;
    int64_t nextTapFrame = 0;
    int refusedChoice = -1;  // an entry the map refused (locked): not chosen again here
};

}  // namespace scoop
