#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace scoop {

class AnimatedBehaviour;

// Advances the scene's animators and animation players at the animation step of the frame
// (after timed routines, before LateUpdate), in creation order. Components list themselves
// when enabled and leave when disabled; the per-frame pass allocates nothing.
class AnimationSystem : public SceneSystem {
public:
    void Add(AnimatedBehaviour& component);
    void Remove(AnimatedBehaviour& component);
    void Animate(Scene& scene, float dt) override;

    // Listed components (some may have just left and wait for the end of the pass).
    size_t Count() const { return entries.size() + pending.size(); }

private:
    struct Entry {
        uint64_t order = 0;
        Ref<AnimatedBehaviour> component;
    };
    void Merge();

    std::vector<Entry> entries;  // sorted by creation order
    // Added during a pass: merged after it, so the pass never shifts under its own index.
    std::vector<Entry> pending;
    bool advancing = false;
    bool needsCompact = false;
};

}  // namespace scoop
