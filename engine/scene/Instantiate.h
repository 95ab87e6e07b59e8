#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Registry.h"

namespace scoop {

class Behaviour;
class Node;
class Scene;

// Clones a node tree with its components and field values into a detached tree (no scene);
// references that point inside the source tree are remapped to the clones.
std::unique_ptr<Node> CloneTree(const Node& source, CloneMap& map);

// Instantiating a template or any node. The clone wakes inside the call (Awake, OnEnable)
// when it lands active in a live scene, and starts before its first update.
// At the scene root with the original's own world placement:
Node* Instantiate(const Node* original, Scene* scene = nullptr);
// As the last child of parent, keeping the original's local placement:
Node* Instantiate(const Node* original, Node* parent);
// At a world position and rotation, at the root or under parent:
Node* Instantiate(const Node* original, Vec3 position, Quat rotation, Node* parent = nullptr);

// The same for a component of a template: returns the clone's matching component.
template <class T>
T* Instantiate(const T* original, Node* parent);
template <class T>
T* Instantiate(const T* original, Vec3 position, Quat rotation, Node* parent = nullptr);

namespace detail {
Node* InstantiateWithMap(const Node* original, Scene* scene, Node* parent, const Vec3* position, const Quat* rotation,
                         bool keepLocal, CloneMap& map);
Object* MappedClone(const Object* original, const CloneMap& map);
Node* OwnerNode(const Behaviour* b);
}  // namespace detail

template <class T>
T* Instantiate(const T* original, Node* parent) {
    if (!original) return nullptr;
    CloneMap map;
    detail::InstantiateWithMap(detail::OwnerNode(original), nullptr, parent, nullptr, nullptr, true, map);
    return static_cast<T*>(detail::MappedClone(original, map));
}

template <class T>
T* Instantiate(const T* original, Vec3 position, Quat rotation, Node* parent) {
    if (!original) return nullptr;
    CloneMap map;
    detail::InstantiateWithMap(detail::OwnerNode(original), nullptr, parent, &position, &rotation, false, map);
    return static_cast<T*>(detail::MappedClone(original, map));
}

}  // namespace scoop
