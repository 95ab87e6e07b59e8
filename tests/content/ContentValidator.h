#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace scoop {

class Node;
class Scene;
class TemplateLibrary;

// What the generator planned for one level (its --plan output) and what its description asks.
struct LevelPlan {
    std::string sceneFile;  // relative to the content folder
    std::string name;
    bool night = false;
    Vec2 ground{0.0f};
    Vec3 truckStart{0.0f};
    // Every game place that must be reachable from the truck's start, with a label for messages.
    std::vector<std::pair<std::string, Vec3>> places;
    std::vector<Vec3> trash;
    std::vector<Vec3> crossings;
    int plannedTrash = 0;  // trash.count in the description
    bool clawTruck = false;  // the description places the claw truck's purchase and switch zones
    bool bigTrash = false;      // the plan has pieces of the kind "big"
    bool veryBigTrash = false;  // ... and of the kind "veryBig"
};

struct ContentIssue {
    std::string scene;
    std::string node;  // node path, or empty for a scene-wide rule
    std::string what;
};

// Checks the content against the rules the game relies on. One function per rule; each failure
// names the scene and the node. Rules over game objects join as those objects appear in the scenes.
class ContentValidator {
public:
    explicit ContentValidator(std::filesystem::path contentDir);
    ~ContentValidator();

    // Reads the scene list, the materials, the level descriptions and the generator's plan.
    bool Prepare(std::string& error);
    int SceneCount() const { return static_cast<int>(sceneFiles.size()); }
    const LevelPlan& Plan(int index) const { return plans[static_cast<size_t>(index)]; }
    const std::string& SceneFile(int index) const { return sceneFiles[static_cast<size_t>(index)]; }

    // Loads scene `index` through the engine's loader; an error or any log line is an issue.
    std::unique_ptr<Scene> LoadScene(int index);

    // Rules on one loaded scene.
    void CheckRootLayout(int index, Scene& scene);
    void CheckNavigation(int index, Scene& scene);
    void CheckFootprintsCutOut(int index, Scene& scene);
    // The game objects: references, names, tags, animator states and clips, counts, the HUD,
    // the trash and the truck's reach (see GameObjectRules).
    void CheckGameObjects(int index, Scene& scene);
    // Starts scene `index` in an engine with the game's components, as the game would open it,
    // and runs it for `frames` frames: any log line is an issue.
    void CheckRunsCleanly(int index, int frames);

    // Rules over the whole list: towns and trash grow from the first level to the last.
    void CheckGrowth(const std::vector<float>& groundAreas);
    // Every level places the claw truck's purchase and switch zones (shown by maxReachedLvl and the purchase).
    void CheckClawTruckLevels();

    static float GroundArea(Scene& scene);
    static std::string PathOf(const Node* node);

    const std::vector<ContentIssue>& Issues() const { return issues; }
    // One line per issue, for a test's failure message.
    std::string Report() const;

private:
    void Fail(int index, const std::string& node, const std::string& what);

    std::filesystem::path content;
    std::vector<std::string> sceneFiles;
    std::vector<LevelPlan> plans;
    std::unique_ptr<TemplateLibrary> templates;
    std::vector<ContentIssue> issues;
};

}  // namespace scoop
