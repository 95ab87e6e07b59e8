#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace scoop {

class Collider;
class Node;
class Scene;
struct ComponentType;

// A pointer event of a UI element: screen position in pixels (x right, y up).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Vec2 delta{0.0f};
};

// A component attached to a node. Every hook is optional; the engine calls them at the
// moments the frame defines. Components are created by Node::AddComponent, the scene
// loader or Instantiate; the node owns them.
class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    Node* GetNode() const { return node; }
    Scene* GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Timed routines owned by this component; see Routine.h.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { missingHooks |= kUpdate; }
    virtual void FixedUpdate() { missingHooks |= kFixedUpdate; }
    virtual void LateUpdate() { missingHooks |= kLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Trigger hooks, called on the components of the collider's own node.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Pointer hooks, for components that take pointer input (see WantsPointer).
    virtual bool WantsPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}

    // The registered type (set when created through the registry or cloned).
    const ComponentType* Type() const { return type; }

    // The per-frame hooks a type may leave to Behaviour (see ComponentType::lacksHooks).
    enum Hook : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

private:
    // The lifecycle's own state: only the scene, the node, the registry and the engine's
    // modules (through EngineAccess) read or change it, so no component can break it.
    friend class Scene;
    friend class Node;
    friend class ComponentIndex;
    friend class Registry;
    friend struct EngineAccess;

    bool Lacks(Hook h) const { return (missingHooks & h) != 0; }
    void MarkLacking(uint8_t hooks) { missingHooks |= hooks; }
    // Runs OnEnable/OnDisable to match IsActiveAndEnabled.
    void SyncEnabledState();

    struct Lifecycle {
        bool awoken = false;
        bool started = false;
        bool enabledHookCalled = false;  // OnEnable ran and OnDisable has not
        bool dying = false;              // OnDestroy has run; deleted at the end of this flush
    };
    // The scene's component index (see ComponentIndex): the place in the scene's creation
    // order, whether the scene's list holds it, the scene whose index holds it, and its type's
    // list there.
    struct IndexPlace {
        uint64_t order = 0;
        bool listed = false;
        Scene* in = nullptr;
        uint32_t bucket = 0;
    };

    Node* node = nullptr;
    const ComponentType* type = nullptr;
    Lifecycle lifecycle;
    IndexPlace indexPlace;
    bool enabled = true;
    uint8_t missingHooks = 0;
};

}  // namespace scoop

#include "engine/scene/Node.h"

template <class T>
T* scoop::Behaviour::GetComponent() const {
    return node ? node->GetComponent<T>() : nullptr;
}
