#pragma once

// Walks over a loaded scene for the content rules: every node, hidden ones included.

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop::scenewalk {

// "Root/Child/Node", for the rules' messages.
inline std::string PathOf(const Node* node) {
    std::string path;
    for (const Node* n = node; n; n = n->Parent()) path = path.empty() ? n->name : n->name + "/" + path;
    return path;
}

// `fn` on the node and each node below it, parents first.
template <class Fn>
void Walk(const Node& node, Fn&& fn) {
    fn(node);
    for (const auto& c : node.Children()) Walk(*c, fn);
}

template <class Fn>
void WalkScene(const Scene& scene, Fn&& fn) {
    for (const auto& r : scene.Roots()) Walk(*r, fn);
}

// Every component of type T in the scene, inactive nodes included, in hierarchy order.
template <class T>
std::vector<T*> All(const Scene& scene) {
    std::vector<T*> out;
    WalkScene(scene, [&](const Node& n) {
        for (const auto& c : n.Components()) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    });
    return out;
}

// The node is `ancestor` or lies below it.
inline bool Under(const Node* node, const Node* ancestor) { return node && ancestor && node->IsChildOf(ancestor); }

}  // namespace scoop::scenewalk
