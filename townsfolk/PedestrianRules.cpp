/*
 * Holds the fright and flight rules as plain functions, plus a cached component lookup; the caller
 * keeps the danger flag between frames and passes it back in.
 */
#include "townsfolk/PedestrianRules.h"

#include "driving/PlayerController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace scoop::pedestrian {

bool DangerAfter(bool startRun, float d, float safetyDistance, bool moving) {
    if (moving) {
        if (d < safetyDistance) startRun = true;
    } else {
        startRun = false;
    }
    // With a safety distance of 10, a moving truck sets the flag at 9, leaves it alone at 12 and
    // clears it at 15.
    if (d >= 1.5f * safetyDistance) startRun = false;
    return startRun;
}

Vec3 FleeDestination(Vec3 own, Vec3 truck) { return own + (own - truck); }

bool InState(const Animator* animator, const char* state) { return animator && animator->CurrentStateIs(state); }

std::string PathOf(const Node* node) {
    std::string path;
    for (const Node* n = node; n; n = n->Parent()) path = path.empty() ? n->name : n->name + "/" + path;
    return path;
}

}  // namespace scoop::pedestrian

namespace scoop {

PlayerController* TruckLookup::Get(Node* truck) {
    // While no controller is found, each call looks again, so one added later is picked up.
    if (!(node == truck) || (truck && !controller)) {
        node = truck;
        controller = truck ? truck->GetComponent<PlayerController>() : nullptr;
    }
    return controller.Get();
}

}  // namespace scoop
