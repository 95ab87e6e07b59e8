#pragma once

namespace scoop {

class Node;

// The straight flight shared by the money pick-ups: towards the target at a fixed speed,
// shrinking towards a small icon size on the way.
struct MoneyFlight {
    // One frame of the flight; true once the node has reached the target. A missing target
    // leaves the node where it is.
    static bool Step(Node& node, const Node* target, float speed);
};

}  // namespace scoop
