#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace scoop {

class Node;
struct BotView;

// Which piece of trash the player bot goes for: the nearest along the navigation mesh. A piece
// the truck does not come closer to is left for later, and when nothing has been taken for a
// while, so are the pieces about the one aimed at.
class TrashHunt {
public:
    // This frame's aim: the piece to drive to; none when there is nothing to go for, or when
    // the piece aimed at was left for later just now (`leftForLater`).
    struct Aim {
        Node* piece = nullptr;
        bool leftForLater = false;
    };

    void StartScene(int64_t frame);
    // Once a frame, before the bot acts: notes when the number of lying pieces last changed.
    void Watch(int lying, int64_t frame);
    // Frames since a piece was last taken (or came).
    int64_t SinceTaken(int64_t frame) const { return frame - lyingFrame; }
    Aim Next(const BotView& v, int64_t frame);
    // Standing for a reason of its own is not losing interest in the piece ahead.
    void KeepInterest(int64_t frame) { bestFrame = frame; }

private:
    Node* Nearest(const BotView& v, int64_t frame);

    Ref<Node> target;
    float bestDistance = 0.0f;  // the closest the truck has come to the target, and when
    int64_t bestFrame = 0;
    std::vector<Ref<Node>> skipped;  // pieces the truck could not get at, left for later
    int64_t skipUntil = 0;
    int64_t aroundSkipFrame = 0;  // when the pieces about a target were last left for later
    int lastLying = -1;
    int64_t lyingFrame = 0;  // when the last piece left
};

}  // namespace scoop
