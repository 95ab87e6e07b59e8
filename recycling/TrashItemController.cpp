/*
 * MoveStarter names the target, detaches the piece and raises move; from then on Update steps the
 * piece towards the target each frame and, on arrival, hands it to the target's recycler and drops
 * move.
 */
#include "recycling/TrashItemController.h"

#include "collection/TrashController.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "recycling/SimpleRecycleController.h"

namespace scoop {

void TrashItemController::Update() {
    if (!move) return;
    // A target that has gone leaves the piece where it is.
    if (!Target) return;
    Node* self = GetNode();
    // Scaled by frame time, so the speed is 40 units a second: a 0.02 s frame moves at most 0.8.
    self->SetPosition(math::MoveTowards(self->Position(), Target->Position(), 40.0f * Time::DeltaTime()));
    if (!math::Arrived(self->Position(), Target->Position())) return;
    if (auto* flier = self->GetComponent<TrashController>()) flier->SetEnabled(false);
    if (auto* collider = self->GetComponent<SphereCollider>()) collider->SetEnabled(true);
    if (auto* recycler = Target->GetComponent<SimpleRecycleController>()) recycler->moveMe(self);
    move = false;
}

void TrashItemController::MoveStarter(Node* obj) {
    Target = obj;
    GetNode()->SetParent(nullptr, true);
    move = true;
}

}  // namespace scoop
