#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/scene/Scene.h"

namespace scoop {

class Collider;

// The scene's trigger step: after every FixedUpdate of a fixed step, colliders are synced
// from their nodes, Bullet finds the overlaps, and enter/stay/exit go out in a fixed order.
class TriggerSystem : public SceneSystem {
public:
    void FixedStep(Scene& scene, float dt) override;
    int Order() const override { return 100; }

    TriggerWorld& World() { return world; }
    ColliderId Register(Collider& c);
    void SetEnabled(Collider& c, bool enabled);
    // A destroyed collider: its partners hear the exit now, while it still exists.
    void Unregister(Collider& c);
    void SyncTransform(Collider& c);
    size_t ColliderCount() const { return colliders.size(); }

private:
    static uint64_t PairKey(ColliderId a, ColliderId b) {
        return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
    }
    void Deliver(const TriggerEvent& e);

    TriggerWorld world;
    ColliderId nextId = 1;
    std::unordered_map<ColliderId, Ref<Collider>> colliders;
    struct Entry {
        ColliderId id;
        Ref<Collider> collider;
    };
    std::vector<Entry> order;  // registration order, for syncing; removed entries hold no collider
    size_t removedFromOrder = 0;
    std::unordered_set<uint64_t> overlapping;
    std::vector<TriggerEvent> events;
    std::vector<Ref<Behaviour>> receivers;
};

}  // namespace scoop
