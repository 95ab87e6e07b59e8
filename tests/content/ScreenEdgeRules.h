#pragma once

#include <functional>
#include <string>

namespace scoop {

class Scene;

// What keeps a level playable on a phone's screen: every element a canvas places against a
// screen edge is laid out inside the safe area (a notch or the home indicator never covers
// it), except full-screen backdrops, the drag pad's surface and labels pinned over the world;
// and each drag pad shows the finger's ring and knob.
struct ScreenEdgeRules {
    using FailFn = std::function<void(const std::string& node, const std::string& what)>;

    static void Check(const Scene& scene, const FailFn& fail);
};

}  // namespace scoop
