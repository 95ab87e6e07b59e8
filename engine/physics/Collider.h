#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/TriggerEvent.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class TriggerSystem;

// A collision volume on a node. A pair of colliders produces trigger events when at least
// one is a trigger, both are enabled and both nodes are active; the events go to the
// components of each collider's own node, with the other collider as argument.
class Collider : public Behaviour {
public:
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The world bounding box at the current transform.
    Aabb Bounds() const;
    // Applies a change of shape or isTrigger made after the collider was enabled.
    void Refresh();

    // Engine internals.
    ColliderId id = 0;
    uint64_t syncedStamp = 0;  // Node::TransformClock when the trigger world last took the placement
    virtual void AddTo(TriggerSystem& system) = 0;
    virtual void ApplyShape(TriggerSystem& system) = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    void AddTo(TriggerSystem& system) override;
    void ApplyShape(TriggerSystem& system) override;
};

class SphereCollider : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    void AddTo(TriggerSystem& system) override;
    void ApplyShape(TriggerSystem& system) override;
};

}  // namespace scoop
