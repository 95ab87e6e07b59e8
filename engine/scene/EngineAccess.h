#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

namespace scoop {

// The few pieces of a node's and a component's own state that the engine's modules outside
// the scene need: the loader and cloning build trees with them, the trigger and animation
// systems skip what is being destroyed. Game code never includes this; a component author
// has the public interface of Node and Behaviour.
struct EngineAccess {
    static bool Dying(const Behaviour& b) { return b.lifecycle.dying; }
    // OnEnable has run and OnDisable has not.
    static bool EnableHookRan(const Behaviour& b) { return b.lifecycle.enabledHookCalled; }
    static void SetType(Behaviour& b, const ComponentType* type) { b.type = type; }
    // The component's place in its scene's creation order (a renderer draws in that order).
    static uint64_t CreationOrder(const Behaviour& b) { return b.indexPlace.order; }

    static Behaviour* AttachComponent(Node& n, std::unique_ptr<Behaviour> c) { return n.AttachComponent(std::move(c)); }
    static Node* AddChild(Node& n, std::unique_ptr<Node> child) { return n.AddChild(std::move(child)); }
    static std::unique_ptr<Behaviour> DetachComponent(Node& n, Behaviour* c) { return n.DetachComponent(c); }
};

}  // namespace scoop
