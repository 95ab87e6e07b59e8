#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace scoop {

class Animator;
class Behaviour;
class Node;
class PlayerController;

// The rules walkers and residents share: when the truck frightens them and where they run.
namespace pedestrian {

// The danger flag after this frame's check, d being the distance to the truck. A moving truck
// frightens strictly inside `safetyDistance`; from 1.5 times that distance on, or whenever the
// truck stands still, the pedestrian calms down; in between the flag keeps its value.
bool DangerAfter(bool startRun, float d, float safetyDistance, bool moving);

// The truck's position mirrored through the pedestrian: as far again on the other side.
Vec3 FleeDestination(Vec3 own, Vec3 truck);

// True when the animator's layer 0 is in that state; false without an animator.
bool InState(const Animator* animator, const char* state);

// "Root/Child/Node" for log lines.
std::string PathOf(const Node* node);

}  // namespace pedestrian

// Finds the truck's PlayerController on the truck node and keeps it until the node changes.
class TruckLookup {
public:
    PlayerController* Get(Node* truck);

private:
    Ref<Node> node;
    Ref<PlayerController> controller;
};

}  // namespace scoop
