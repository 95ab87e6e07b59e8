/*
 * Keeps a tree of nodes consistent while it is re-parented, switched on and off and given
 * components, and converts placements between local and world space. Structural changes settle
 * ownership and the scene pointer first, then the activity flags of the subtree, and run hooks
 * last, since a hook may call back into the tree. World position and rotation are computed on
 * demand through the parent chain and cached against a clock shared by all nodes, so a change of
 * local transform or parent has to go through Touch or the cached values go stale.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"

namespace scoop {

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
    // Children and components go first, so their destructors still see a live parent.
    children.clear();
    // Left to the compiler, members would go in reverse order of declaration, components before
    // children.
    components.clear();
}

void Node::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    // Under an inactive parent only activeSelf changes: the combined flag stays false, so no hook
    // runs until the parent is activated.
    RefreshActivity(ParentActive());
}

bool Node::ParentActive() const { return parent ? parent->activeInHierarchy : true; }

void Node::RefreshActivity(bool parentActive) {
    // Flags for the whole subtree first, hooks after, so that every hook sees the subtree as it
    // now is: a parent's Awake finds its children active and can reach their components.
    if (UpdateActivityFlags(parentActive)) RunActivityHooks();
}

bool Node::UpdateActivityFlags(bool parentActive) {
    const bool now = parentActive && activeSelf && scene != nullptr;
    // Children depend on this node only through its combined flag, so if that is unchanged nothing
    // below can change and the walk stops here.
    if (now == activeInHierarchy) return false;
    activeInHierarchy = now;
    activityChanged = true;
    for (auto& c : components) {
        if (now) {
            scene->IndexAdd(c.get());
        } else if (c->indexPlace.in) {
            // Removal goes through the index the component recorded, not through this node's
            // scene, which may be null by now.
            c->indexPlace.in->IndexRemove(c.get());
        }
    }
    for (auto& ch : children) ch->UpdateActivityFlags(now);
    return true;
}

void Node::RunActivityHooks() {
    // A hook may change activity below here again; that nested change runs its own hooks and
    // clears the marks, so each node is handled once, as it is by then.
    if (!activityChanged) return;
    activityChanged = false;
    const bool live = scene && scene->IsLive();
    // Hooks may add components or children; walk by index.
    for (size_t i = 0; i < components.size(); ++i) {
        Behaviour* c = components[i].get();
        if (activeInHierarchy) {
            if (live) scene->Wake(c);
        } else {
            // Deactivation is not tied to a live scene, unlike waking: enabled state is synced and
            // routines are stopped either way.
            c->SyncEnabledState();
            RoutineScheduler::StopAllOf(c->GetHandle());
        }
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->RunActivityHooks();
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)].get();
}

int Node::GetSiblingIndex() const {
    // A node with neither parent nor scene searches its own children, never finds itself and
    // reports 0, the same answer as for a first child.
    const auto& list = parent ? parent->children : (scene ? scene->Roots() : children);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& list = parent->children;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    // The index counts positions after the node was taken out, so it is the final place. With A,
    // B, C, moving A to 2 leaves B, C, clamps to 0..2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

// An empty path returns this node, and empty or "." segments are skipped, so "Cabin//Wheels/"
// equals "Cabin/Wheels". There is no backtracking: if the first of two children named Cabin has no
// Wheels, the result is null even when the second has one. Going ".." above the root also gives
// null.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        const Node* next = nullptr;
        if (segment == "..") {
            next = current->parent;
        } else {
            for (const auto& c : current->children) {
                if (c->name == segment) {
                    next = c.get();
                    break;
                }
            }
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

// A node counts as its own child here; SetParent relies on that to refuse parenting a node to
// itself.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent) {
        if (n == ancestor) return true;
    }
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent) n = n->parent;
    return n;
}

// Const because getters trigger it. Angles set to 10 and then 20 before a read are converted once,
// from 20.
void Node::ResolveEuler() const {
    eulerPending = false;
    const Quat r = math::Euler(pendingEuler);
    if (r != localRotation) Touch();
    localRotation = r;
}

Vec3 Node::TransformPoint(Vec3 p) const {
    // Scale, then rotate, then translate: with position 1, scale 2 and no rotation, 3 on an axis
    // becomes 1 + 2 * 3 = 7 in the parent's space.
    Vec3 local = localPosition + LocalRot() * (localScale * p);
    return parent ? parent->TransformPoint(local) : local;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vec3 v = glm::inverse(LocalRot()) * (inParent - localPosition);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float s) { return s == 0.0f ? 0.0f : a / s; };
    return {safeDiv(v.x, localScale.x), safeDiv(v.y, localScale.y), safeDiv(v.z, localScale.z)};
}

Vec3 Node::Position() const {
    if (!parent) return localPosition;
    if (positionAt != 0 && WorldStamp() <= positionAt) return worldPosition;
    worldPosition = parent->TransformPoint(localPosition);
    // Read after the work, because resolving pending angles of an ancestor can advance the clock,
    // and an earlier reading would make the fresh value look stale.
    positionAt = transformClock;
    return worldPosition;
}

Quat Node::Rotation() const {
    if (!parent) return LocalRot();
    if (rotationAt != 0 && WorldStamp() <= rotationAt) return worldRotation;
    worldRotation = parent->Rotation() * LocalRot();
    rotationAt = transformClock;
    return worldRotation;
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated node sits
// under a non-uniformly scaled parent.
Vec3 Node::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

void Node::SetPosition(Vec3 world) { SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world); }

void Node::SetRotation(Quat world) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    SetLocalRotationExact(glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world));
}

glm::mat4 Node::LocalMatrix() const {
    // Translation times rotation times scale, written out: the rotation's columns scaled, the
    // position last. The same products the three matrices multiplied give, without the 128
    // multiplications by 0 and 1 (the renderer works one out for every node that moves).
    const glm::mat3 r = glm::mat3_cast(LocalRot());
    return glm::mat4(Vec4(r[0] * localScale.x, 0.0f), Vec4(r[1] * localScale.y, 0.0f), Vec4(r[2] * localScale.z, 0.0f),
                     Vec4(localPosition, 1.0f));
}

glm::mat4 Node::LocalToWorld() const {
    const glm::mat4 local = LocalMatrix();
    return parent ? parent->LocalToWorld() * local : local;
}

void Node::Rotate(Vec3 localAxis, float degrees) {
    // Multiplying on the right turns about the node's own axis; RotateWorld multiplies on the left
    // for a world axis.
    SetLocalRotationExact(glm::normalize(LocalRot() * math::AngleAxis(degrees, localAxis)));
}

void Node::RotateWorld(Vec3 worldAxis, float degrees) {
    SetRotation(math::AngleAxis(degrees, worldAxis) * Rotation());
}

void Node::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 dir = worldPoint - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    if (newParent == parent && newParent) {
        // Same parent: still moves to the end, as re-parenting does.
        SetSiblingIndex(newParent->ChildCount() - 1);
        return;
    }
    if (newParent && newParent->IsChildOf(this)) {
        Debug::Log("SetParent: cannot parent node '" + name + "' under its own descendant");
        return;
    }
    if (dying) {
        // Its OnDestroy has run and it is deleted with its subtree at the end of this flush;
        // moved out, it would stay behind for good, never ticking and never deleted.
        Debug::Log("SetParent: node '" + name + "' is being destroyed and stays where it is");
        return;
    }
    if (!newParent && !scene) {
        Debug::Log("SetParent: node '" + name + "' is in no scene, so it cannot become a scene root");
        return;
    }
    // Taken before the move, since all three depend on the old ancestors.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    std::unique_ptr<Node> self;
    if (parent) {
        self = parent->DetachChild(this);
    } else if (scene) {
        auto& roots = scene->roots;
        auto it = std::find_if(roots.begin(), roots.end(), [this](const auto& r) { return r.get() == this; });
        if (it != roots.end()) {
            self = std::move(*it);
            roots.erase(it);
        }
    }
    if (!self) {
        Debug::Log("SetParent: node '" + name + "' has no owner to move from");
        return;
    }
    Node* raw = self.get();
    if (newParent) {
        newParent->children.push_back(std::move(self));
        raw->parent = newParent;
        // The scene has to be set before RefreshActivity below, which reads it to decide activity
        // and to index components.
        if (raw->scene != newParent->scene) raw->SetSceneRecursive(newParent->scene);
    } else {
        raw->parent = nullptr;
        scene->roots.push_back(std::move(self));
    }
    if (keepWorld) {
        const Vec3 parentScale = newParent ? newParent->LossyScale() : Vec3(1.0f);
        auto safeDiv = [](float a, float s) { return s == 0.0f ? 0.0f : a / s; };
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent of scale 3 becomes local 2.
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    // With keepWorld false no local value changes, yet the world placement may, so the stamp must
    // be renewed explicitly.
    Touch();
    RefreshActivity(ParentActive());
}

Behaviour* Node::AttachComponent(std::unique_ptr<Behaviour> component) {
    Behaviour* c = component.get();
    c->node = this;
    if (!c->type) c->type = Registry::Find(std::type_index(typeid(*c)));
    // Stored before waking, so hooks that run inside Wake already find the component on the node.
    components.push_back(std::move(component));
    if (scene) {
        scene->RegisterBehaviour(c);
        if (scene->IsLive() && activeInHierarchy) scene->Wake(c);
    }
    return c;
}

std::unique_ptr<Behaviour> Node::DetachComponent(Behaviour* c) {
    auto owns = [this, c] {
        return std::find_if(components.begin(), components.end(),
                            [c](const auto& p) { return p.get() == c; });
    };
    if (owns() == components.end()) return nullptr;
    // A component still in its scene's lists leaves them first: whoever takes it may free it,
    // and a tick must never reach it after that.
    if (c->indexPlace.listed && scene) {
        if (c->lifecycle.enabledHookCalled) {
            // Cleared before the hook, so the flag already reads false if OnDisable leads back
            // here.
            c->lifecycle.enabledHookCalled = false;
            c->OnDisable();
        }
        RoutineScheduler::StopAllOf(c->GetHandle());
        scene->Forget(c);
    }
    // OnDisable may have added components: find it again.
    auto it = owns();
    if (it == components.end()) return nullptr;
    std::unique_ptr<Behaviour> owned = std::move(*it);
    components.erase(it);
    return owned;
}

// Keeps the child's local placement, so its world placement follows the new parent, unlike
// SetParent with keepWorld.
Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent = this;
    raw->Touch();
    children.push_back(std::move(child));
    if (raw->scene != scene) raw->SetSceneRecursive(scene);
    raw->RefreshActivity(activeInHierarchy);
    return raw;
}

// Only ownership and the parent link change: scene pointer and activity flags stay as they were,
// no hook runs, and the caller has to bring them up to date.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(children.begin(), children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children.erase(it);
    owned->parent = nullptr;
    owned->Touch();
    return owned;
}

void Node::SetSceneRecursive(Scene* s) {
    scene = s;
    if (s) {
        // Components are registered only when entering a scene; a null scene just clears the
        // pointers down the subtree.
        for (auto& c : components) s->RegisterBehaviour(c.get());
    }
    for (auto& ch : children) ch->SetSceneRecursive(s);
}

void Node::Destroy() {
    if (!scene) {
        Debug::Log("Destroy: node '" + name + "' is not in a scene");
        return;
    }
    scene->RequestDestroy(this);
}

}  // namespace scoop
