/*
 * Ties a collider's life to its entry in the trigger world. The first enable registers it and adds
 * its shape through the subclass's AddTo; later disables and enables only switch that entry, and
 * destroying removes it. A nonzero id marks a registered collider throughout.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/TriggerSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {

void Collider::OnEnable() {
    Scene* s = GetScene();
    if (!s) return;
    TriggerSystem& sys = s->GetSystem<TriggerSystem>();
    if (id == 0) {
        AddTo(sys);
    } else {
        sys.SetEnabled(*this, true);
    }
    // FixedStep skips disabled colliders, so the placement may be out of date when one is enabled
    // again.
    sys.SyncTransform(*this);
}

void Collider::OnDisable() {
    if (id == 0) return;
    if (Scene* s = GetScene()) {
        if (auto* sys = s->FindSystem<TriggerSystem>()) sys->SetEnabled(*this, false);
    }
}

void Collider::OnDestroy() {
    if (id == 0) return;
    if (Scene* s = GetScene()) {
        // Unregister finds the entry by id and sends exits to the overlapping partners, so the id
        // is cleared only afterwards.
        if (auto* sys = s->FindSystem<TriggerSystem>()) sys->Unregister(*this);
    }
    id = 0;
}

void Collider::Refresh() {
    if (id == 0) return;
    if (Scene* s = GetScene()) {
        TriggerSystem& sys = s->GetSystem<TriggerSystem>();
        ApplyShape(sys);
        sys.World().SetIsTrigger(id, isTrigger);
    }
}

Aabb Collider::Bounds() const {
    if (id != 0) {
        if (Scene* s = GetScene()) {
            if (auto* sys = s->FindSystem<TriggerSystem>()) {
                // The node may have moved since the last step. The cast is needed because syncing
                // writes syncedStamp.
                sys->SyncTransform(const_cast<Collider&>(*this));
                return sys->World().WorldBounds(id);
            }
        }
    }
    // An unregistered collider gets a box of zero size at its node, whatever its shape.
    const Vec3 p = GetNode()->Position();
    return Aabb{p, p};
}

void BoxCollider::AddTo(TriggerSystem& sys) {
    id = sys.Register(*this);
    sys.World().AddBox(id, isTrigger, center, size);
}

void BoxCollider::ApplyShape(TriggerSystem& sys) { sys.World().SetBox(id, center, size); }

void SphereCollider::AddTo(TriggerSystem& sys) {
    id = sys.Register(*this);
    sys.World().AddSphere(id, isTrigger, center, radius);
}

void SphereCollider::ApplyShape(TriggerSystem& sys) { sys.World().SetSphere(id, center, radius); }

}  // namespace scoop
