/*
 * Moves and rescales a node by steps proportional to the frame time, and reports arrival from
 * position alone, whatever scale has been reached.
 */
#include "upgrades/MoneyFlight.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/Node.h"

namespace scoop {

bool MoneyFlight::Step(Node& node, const Node* target, float speed) {
    if (!target) return false;
    const float dt = Time::DeltaTime();
    // At speed 100, a frame of 0.02 s moves the node at most 2 units.
    node.SetPosition(math::MoveTowards(node.Position(), target->Position(), speed * dt));
    node.SetLocalScale(math::MoveTowards(node.LocalScale(), Vec3{0.35f}, 10.0f * dt));
    return math::Arrived(node.Position(), target->Position());
}

}  // namespace scoop
