#pragma once

#include <functional>
#include <string>

namespace scoop {

class GameObjectRules;
class Scene;

// What the world map's code relies on in a level scene: 24 entries in the panel's layout, each
// entry's control choosing its own index and opening the pop-up, the pop-up's layout and
// answers, the animations' closing events ("Close", "PopUpClose", "EndLevel"), the map's
// opening and closing bindings, its trigger under the "WorldMapAccess" root and reachable,
// the day or night setting and the loading overlay.
class WorldMapRules {
public:
    using FailFn = std::function<void(const std::string& node, const std::string& what)>;

    WorldMapRules(GameObjectRules& rules, FailFn fail);

    void Check(Scene& scene, bool night);

private:
    void CheckPanel(Scene& scene);
    void CheckPopUp(Scene& scene);
    void CheckAccess(Scene& scene);
    void CheckLighting(Scene& scene, bool night);
    // The clip of `state` in the animator of the node at `where` ends with an event `action`.
    void ExpectLastEvent(const std::string& controller, const std::string& state, const std::string& action,
                         const std::string& where);

    GameObjectRules& rules;
    FailFn fail;
};

}  // namespace scoop
