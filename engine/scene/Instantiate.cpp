/*
 * Copies a node tree with its components and places the copy in a scene. CloneNodes builds the
 * copy and records, by handle key, which clone stands for which original; CloneTree then uses that
 * map to redirect references between the copied objects. InstantiateWithMap chooses the scene and
 * the placement before attaching the result, and the Instantiate overloads differ only in the
 * placement rules they pass to it.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/EngineAccess.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace scoop {
namespace {

std::unique_ptr<Node> CloneNodes(const Node& src, CloneMap& map, std::vector<std::pair<const Behaviour*, Behaviour*>>& pairs) {
    auto clone = std::make_unique<Node>(src.name);
    clone->tag = src.tag;
    clone->SetActive(src.ActiveSelf());
    clone->SetLocalPosition(src.LocalPosition());
    clone->SetLocalRotation(src.LocalRotation());
    clone->SetLocalScale(src.LocalScale());
    map[src.GetHandle().Key()] = clone->GetHandle();
    for (const auto& c : src.Components()) {
        const ComponentType* type = c->Type();
        // A skipped component gets no map entry, so cloned references to it keep pointing at the
        // original.
        if (!type) {
            Debug::Log("Instantiate: component on '" + src.name + "' has no registered type; not cloned");
            continue;
        }
        std::unique_ptr<Behaviour> copy = type->create();
        EngineAccess::SetType(*copy, type);
        // Set before attaching: without a node there is no scene, so no enable hook can run here.
        copy->SetEnabled(c->Enabled());
        for (const auto& f : type->fields) f.copy(*c, *copy);
        map[c->GetHandle().Key()] = copy->GetHandle();
        pairs.emplace_back(c.get(), copy.get());
        EngineAccess::AttachComponent(*clone, std::move(copy));
    }
    for (const auto& ch : src.Children()) EngineAccess::AddChild(*clone, CloneNodes(*ch, map, pairs));
    return clone;
}

}  // namespace

std::unique_ptr<Node> CloneTree(const Node& source, CloneMap& map) {
    std::vector<std::pair<const Behaviour*, Behaviour*>> pairs;
    auto root = CloneNodes(source, map, pairs);
    // Runs after the whole tree exists, because a field in the first child may refer to a node in
    // the second, which has no map entry until it is cloned.
    for (auto& [src, dst] : pairs) {
        for (const auto& f : dst->Type()->fields) f.remap(*dst, map);
    }
    return root;
}

namespace detail {

// Position and rotation must be given together, since only position is tested. The given scene
// comes first, then the parent's, the original's and the active one; with a parent, the clone
// joins the parent whichever scene was found.
Node* InstantiateWithMap(const Node* original, Scene* scene, Node* parent, const Vec3* position, const Quat* rotation,
                         bool keepLocal, CloneMap& map) {
    if (!original) {
        Debug::Log("Instantiate: the original is missing");
        return nullptr;
    }
    if (!scene) scene = parent ? parent->GetScene() : nullptr;
    if (!scene) scene = original->GetScene();
    if (!scene) scene = SceneManager::ActiveScene();
    if (!scene) {
        Debug::Log("Instantiate: no scene to put '" + original->name + "' in");
        return nullptr;
    }
    std::unique_ptr<Node> clone = CloneTree(*original, map);
    // The placement is set before the clone joins the scene, so Awake sees it.
    if (position) {
        clone->SetLocalPosition(*position);
        clone->SetLocalRotation(*rotation);
    } else if (!keepLocal && original->GetScene()) {
        // Takes the world pose, so a child at local x 2 under an unrotated, unscaled parent at x
        // 10 is copied to x 12. Scale stays the local one.
        clone->SetLocalPosition(original->Position());
        clone->SetLocalRotation(original->Rotation());
    }
    Node* raw = clone.get();
    if (parent) {
        if (position) {
            // World placement under a parent: convert before attaching.
            raw->SetLocalPosition(parent->InverseTransformPoint(*position));
            raw->SetLocalRotation(glm::inverse(parent->Rotation()) * *rotation);
        }
        EngineAccess::AddChild(*parent, std::move(clone));
    } else {
        scene->AddRoot(std::move(clone));
    }
    return raw;
}

// Returns null if the original was not part of the cloned tree. The original itself must not be
// null.
Object* MappedClone(const Object* original, const CloneMap& map) {
    auto it = map.find(original->GetHandle().Key());
    return it == map.end() ? nullptr : ObjectTable::Resolve(it->second);
}

Node* OwnerNode(const Behaviour* b) { return b->GetNode(); }

}  // namespace detail

Node* Instantiate(const Node* original, Scene* scene) {
    CloneMap map;
    return detail::InstantiateWithMap(original, scene, nullptr, nullptr, nullptr, false, map);
}

// Keeps the local pose, now relative to the new parent; a null parent makes the clone a root with
// that same local pose.
Node* Instantiate(const Node* original, Node* parent) {
    CloneMap map;
    return detail::InstantiateWithMap(original, nullptr, parent, nullptr, nullptr, true, map);
}

// The pose is in world space, with or without a parent.
Node* Instantiate(const Node* original, Vec3 position, Quat rotation, Node* parent) {
    CloneMap map;
    return detail::InstantiateWithMap(original, nullptr, parent, &position, &rotation, false, map);
}

}  // namespace scoop
