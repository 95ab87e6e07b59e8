#pragma once

#include <string_view>

#include "engine/core/Ref.h"

namespace scoop {

class Animator;
class Behaviour;
class Collider;
class Node;

// What the shovel and the claw do when a collider enters their volume; they differ only in
// the animator and the state they play.
struct TrashPickup {
    // `tool` is the calling component (for its name in log lines); `parent` receives the
    // container model chosen for this attempt.
    static void Take(const Behaviour& tool, Collider& other, Ref<Node>& parent, const Ref<Animator>& animator,
                     std::string_view state);
};

}  // namespace scoop
