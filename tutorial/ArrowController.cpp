#include "tutorial/ArrowController.h"

#include "engine/scene/Node.h"

namespace scoop {

void ArrowController::Update() {
    const Node* player = Player.Get();
    const Node* target = Target.Get();
    if (!player || !target) return;
    Node* arrow = GetNode();
    arrow->SetPosition(player->Position());
    const Vec3 d = target->Position() - arrow->Position();
    const Vec3 flat(d.x, 0.0f, d.z);
    // With the target straight above or below (or reached) there is no direction to lie in:
    // the arrow keeps the heading it had rather than snapping to north.
    if (glm::dot(flat, flat) < 1e-8f) return;
    arrow->SetRotation(math::LookRotation(glm::normalize(flat)));
}

}  // namespace scoop
