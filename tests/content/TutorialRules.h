#pragma once

#include <functional>
#include <string>

namespace scoop {

class Scene;

// The first-level tutorial's references and what it needs of the level so that no state of it
// leaves the player stuck: the hint camera starting off, the recycler's volume inside the part
// revealed for unloading, the trash parent and the upgrade area inside the main area, enough
// trash in view at the start to fill the 11th slot, arrows with a target, the helper volume
// where the truck can drive into it. Also the claw truck's hint and every arrow of any level.
class TutorialRules {
public:
    using FailFn = std::function<void(const std::string& node, const std::string& what)>;

    explicit TutorialRules(FailFn fail) : fail(std::move(fail)) {}

    // `sceneIndex` 0 is the first level, which must carry the tutorial; no other may.
    void Check(int sceneIndex, Scene& scene);

private:
    FailFn fail;
};

}  // namespace scoop
