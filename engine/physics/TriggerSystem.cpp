#include "engine/physics/TriggerSystem.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/EngineAccess.h"
#include "engine/scene/Node.h"

namespace scoop {

ColliderId TriggerSystem::Register(Collider& c) {
    // Ids are never reused, so an event about a collider that is gone cannot reach a new one.
    const ColliderId id = nextId++;
    colliders[id] = &c;
    order.push_back({id, &c});
    c.syncedStamp = 0;
    return id;
}

void TriggerSystem::SetEnabled(Collider& c, bool enabled) { world.SetEnabled(c.id, enabled); }

void TriggerSystem::SyncTransform(Collider& c) {
    const Node* n = c.GetNode();
    // Most colliders lie still (trash, houses, zones): nothing on their way to the root changed.
    if (c.syncedStamp != 0 && n->WorldStamp() <= c.syncedStamp) return;
    world.SetTransform(c.id, n->Position(), n->Rotation(), n->LossyScale());
    c.syncedStamp = Node::TransformClock();
}

void TriggerSystem::Unregister(Collider& c) {
    const ColliderId id = c.id;
    std::vector<ColliderId> partners;
    for (auto it = overlapping.begin(); it != overlapping.end();) {
        const ColliderId a = static_cast<ColliderId>(*it >> 32);
        const ColliderId b = static_cast<ColliderId>(*it & 0xffffffffu);
        if (a == id || b == id) {
            partners.push_back(a == id ? b : a);
            it = overlapping.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(partners.begin(), partners.end());
    for (ColliderId p : partners) Deliver(TriggerEvent{TriggerEvent::Kind::Exit, p, id});
    world.Remove(id);
    colliders.erase(id);
    // Ids rise along the list: the entry is found by halving, and the list is compacted only
    // once most of it is gone, so unloading many colliders stays linear.
    auto it = std::lower_bound(order.begin(), order.end(), id, [](const Entry& e, ColliderId v) { return e.id < v; });
    if (it != order.end() && it->id == id && it->collider) {
        it->collider = {};
        if (++removedFromOrder * 2 > order.size()) {
            order.erase(std::remove_if(order.begin(), order.end(), [](const Entry& e) { return !e.collider; }),
                        order.end());
            removedFromOrder = 0;
        }
    }
}

void TriggerSystem::FixedStep(Scene&, float) {
    // A disabled collider is out of the world; enabling it (OnEnable) and asking for its
    // bounds take its placement then, so carried pieces riding along cost nothing meanwhile.
    for (const Entry& e : order) {
        if (Collider* c = e.collider.Get(); c && EngineAccess::EnableHookRan(*c)) SyncTransform(*c);
    }
    // Copy: handlers may add, remove or disable colliders, which touches the world's buffer.
    events = world.Step();
    for (const TriggerEvent& e : events) {
        const uint64_t key = PairKey(e.self, e.other);
        if (e.kind == TriggerEvent::Kind::Enter) overlapping.insert(key);
        if (e.kind == TriggerEvent::Kind::Exit) overlapping.erase(key);
    }
    for (const TriggerEvent& e : events) Deliver(e);
}

void TriggerSystem::Deliver(const TriggerEvent& e) {
    auto self = colliders.find(e.self);
    auto other = colliders.find(e.other);
    if (self == colliders.end() || other == colliders.end()) return;
    Collider* selfCollider = self->second.Get();
    Ref<Collider> otherRef = other->second;
    if (!selfCollider || !otherRef) return;
    receivers.clear();
    for (const auto& comp : selfCollider->GetNode()->Components()) receivers.emplace_back(comp.get());
    for (auto& r : receivers) {
        Behaviour* b = r.Get();
        Collider* o = otherRef.Get();
        if (!b || !o || EngineAccess::Dying(*b) || !b->IsActiveAndEnabled()) continue;
        switch (e.kind) {
            case TriggerEvent::Kind::Enter: b->OnTriggerEnter(*o); break;
            case TriggerEvent::Kind::Stay: b->OnTriggerStay(*o); break;
            case TriggerEvent::Kind::Exit: b->OnTriggerExit(*o); break;
        }
    }
}

}  // namespace scoop
