#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scoop {

class AnimatorController;
class Node;
class Scene;

// The rules the game's code relies on in a level scene: references set, names, tags, animator
// states and clips, counts of part models and cells, the HUD's parent-child positions, the
// trash under its parent, and the navigation mesh joining the truck's start with every place
// the truck must reach. Each failure goes to `fail` with the node's path.
class GameObjectRules {
public:
    using FailFn = std::function<void(const std::string& node, const std::string& what)>;

    GameObjectRules(std::filesystem::path contentDir, FailFn fail);
    ~GameObjectRules();

    // Components' references that the game code follows without a check, on a whole tree.
    void CheckRequiredReferences(const Node& root);
    // Every button action and animation event names an action of its target.
    void CheckBindings(const Node& root);
    // References and bindings inside the templates the game instantiates while it runs.
    void CheckSpawnedTemplates(Scene& scene);
    void CheckNamesAndTags(Scene& scene);
    void CheckAnimators(Scene& scene);
    void CheckCounts(Scene& scene);
    void CheckHud(Scene& scene);
    // `planned` is the count the description asks for; the kinds say which sizes must appear.
    void CheckTrash(Scene& scene, int planned, bool wantsBig, bool wantsVeryBig);
    void CheckReachability(Scene& scene);

    // The controller of that name, loaded once; nullptr (and an issue at `where`) if it fails.
    const AnimatorController* Controller(const std::string& name, const std::string& where);

private:
    bool HasState(const std::string& controller, const std::string& state, const std::string& where);

    std::filesystem::path content;
    FailFn fail;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
};

}  // namespace scoop
