#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace scoop {

class Behaviour;
class Scene;

// A scene node: name, tag, active flag, a transform relative to its parent, ordered
// children and components. Parents own children and components; everything else holds Refs.
class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    std::string name;
    std::string tag;

    bool CompareTag(std::string_view t) const { return tag == t; }

    // Activity. ActiveInHierarchy is true when this node and every ancestor are active
    // and the node lives in a scene (template prototypes never are).
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy. SetParent appends as the last child; nullptr makes it a scene root.
    Node* Parent() const { return parent; }
    void SetParent(Node* newParent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by relative path ("Cabin/Wheels"), each segment the first child of that name.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node* ancestor) const;
    Node* Root();
    Scene* GetScene() const { return scene; }

    // Transform.
    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return LocalRot(); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vec3 p) {
        if (p != localPosition) Touch();
        localPosition = p;
    }
    void SetLocalRotation(Quat r) { SetLocalRotationExact(glm::normalize(r)); }
    void SetLocalScale(Vec3 s) {
        if (s != localScale) Touch();
        localScale = s;
    }
    Vec3 LocalEulerAngles() const { return math::EulerAngles(LocalRot()); }
    // Animation sets the angles of every bone each frame, and headless nothing reads most of
    // them: the quaternion is made from the last angles set when something first needs it.
    void SetLocalEulerAngles(Vec3 degrees) {
        pendingEuler = degrees;
        eulerPending = true;
        ++transformClock;
        MarkAncestors();
    }

    // Change stamps of transforms, so that a system mirroring world placements (the trigger
    // world) can skip what did not move: every change of a node's local transform or parent
    // gives it a new stamp from one rising clock, and a world placement is unchanged as long as
    // no stamp on the way to the root is newer than when it was last read.
    uint64_t WorldStamp() const {
        uint64_t stamp = OwnStamp();
        for (const Node* n = parent; n; n = n->parent) {
            const uint64_t s = n->OwnStamp();
            stamp = stamp > s ? stamp : s;
        }
        return stamp;
    }
    static uint64_t TransformClock() { return transformClock; }

    // Marks for a renderer that mirrors the placement of everything it draws: a change of a
    // node's transform or parent (or angles set and not yet made a rotation) marks the node and
    // its ancestors with the clock, so a renderer walks down only into subtrees where something
    // moved since it last looked, and refreshes everything below a node that moved itself.
    bool MovedSince(uint64_t clock) const { return eulerPending || transformStamp > clock; }
    bool SubtreeMovedSince(uint64_t clock) const { return subtreeStamp > clock; }
    // A renderer has looked at every mark up to now (the clock it returns): from now on a
    // marking walks up only until it meets an ancestor marked since, so a frame's marks cost
    // about what moved rather than its depth at every change.
    static uint64_t LookAtMarks() {
        lookedAt = transformClock;
        return lookedAt;
    }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vec3 Forward() const { return Rotation() * math::Forward; }
    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    glm::mat4 LocalToWorld() const;
    // Translation, rotation and scale as one matrix: LocalToWorld is the parent's times this.
    glm::mat4 LocalMatrix() const;

    // Rotates about one of the node's own axes.
    void Rotate(Vec3 localAxis, float degrees);
    // Rotates about a world axis.
    void RotateWorld(Vec3 worldAxis, float degrees);
    void LookAt(Vec3 worldPoint, Vec3 worldUp = math::Up);
    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }

    // Components, in the order they were added.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }
    // The component as a T, or null. A component of exactly that type is recognised by its
    // type record before trying the slower cast, which also finds derived types.
    // B stays a template parameter so that Behaviour is complete where this is instantiated
    // (clang checks typeid of a non-dependent incomplete type at once).
    template <class T, class B = Behaviour>
    static T* As(B* c) {
        if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>) {
            if (&typeid(*c) == &typeid(T)) return static_cast<T*>(c);
        }
        return dynamic_cast<T*>(c);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This node first, then descendants in hierarchy order; includeInactive as named.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy && scene) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children) {
            if (T* t = ch->template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent) {
            if (T* t = n->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }

    // Destruction happens at the end of the frame; until then the node reads as alive.
    void Destroy();
    bool DestroyRequested() const { return destroyRequested; }

private:
    // Attaching, detaching and re-parenting keep the scene's lists and the lifecycle in step;
    // only the scene, the components and the engine's modules (EngineAccess) use them.
    friend class Scene;
    friend class Behaviour;
    friend struct EngineAccess;

    Behaviour* AttachComponent(std::unique_ptr<Behaviour> component);
    Node* AddChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> DetachChild(Node* child);
    void SetSceneRecursive(Scene* s);
    // Recomputes activeInHierarchy below here and runs enable/disable hooks where it changed.
    void RefreshActivity(bool parentActive);
    // Takes the component off the node; a live one first gets OnDisable, its routines stop and
    // it leaves the scene's lists, so that freeing it is safe. Null if the node does not own it.
    std::unique_ptr<Behaviour> DetachComponent(Behaviour* c);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy && scene) return;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& ch : children) ch->template CollectInChildren<T>(out, includeInactive);
    }
    bool ParentActive() const;
    void SetLocalRotationExact(Quat r) {
        eulerPending = false;
        if (r != localRotation) Touch();
        localRotation = r;
    }
    // Angles set and not yet made into the rotation count as a change only once made, and
    // only if the rotation then differs: a stamp says whether the placement may have changed.
    void ResolveEuler() const;
    Quat LocalRot() const {
        if (eulerPending) ResolveEuler();
        return localRotation;
    }
    uint64_t OwnStamp() const {
        if (eulerPending) ResolveEuler();
        return transformStamp;
    }
    void Touch() const {
        transformStamp = ++transformClock;
        MarkAncestors();
    }
    // The node itself always: one that moved to another parent takes its marks along, and its
    // new ancestors may not have them yet.
    void MarkAncestors() const {
        subtreeStamp = transformClock;
        for (const Node* n = parent; n && n->subtreeStamp <= lookedAt; n = n->parent) n->subtreeStamp = transformClock;
    }
    // The two halves of RefreshActivity.
    bool UpdateActivityFlags(bool parentActive);
    void RunActivityHooks();

    Node* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Behaviour>> components;
    Vec3 localPosition{0.0f};
    mutable Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};
    mutable uint64_t transformStamp = 0;
    mutable Vec3 pendingEuler{0.0f};
    mutable bool eulerPending = false;
    // World placement as last worked out, valid while no stamp on the way to the root is newer
    // (the clock when it was worked out; 0: never). Read far more often than nodes move.
    mutable Vec3 worldPosition{0.0f};
    mutable Quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t positionAt = 0;
    mutable uint64_t rotationAt = 0;
    static inline uint64_t transformClock = 1;
    // The newest clock of a change on this node or below (see MovedSince).
    mutable uint64_t subtreeStamp = 0;
    static inline uint64_t lookedAt = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool activityChanged = false;  // flag changed, hooks not yet run (inside RefreshActivity)
    bool destroyRequested = false;
    bool dying = false;  // OnDestroy has run; deleted at the end of this flush
};

}  // namespace scoop
