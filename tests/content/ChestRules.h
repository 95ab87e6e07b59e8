#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace scoop {

class GameObjectRules;
class Scene;

// What the chest code relies on in a level scene: one chest group under the root "Chests",
// its chests as its direct children and a last child that is not one, `chancec` in 0..14, the
// planned chest places, the reward panel's parts, bindings and "Close" animation, and the
// confetti holder's first child with an emitter, starting switched off.
struct ChestRules {
    using FailFn = std::function<void(const std::string& node, const std::string& what)>;

    // `planned`: the plan's places, of which those labelled "chests[k]" are the chests.
    static void Check(Scene& scene, GameObjectRules& rules,
                      const std::vector<std::pair<std::string, Vec3>>& planned, const FailFn& fail);
};

}  // namespace scoop
