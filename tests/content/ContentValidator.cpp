/*
 * Compares the content's scenes with what the level generator planned for them and collects each
 * mismatch as an issue. Prepare has to succeed first: it fills the scene list, the plans and the
 * template library that the other methods use, and makes sure that one index means the same level
 * in both lists. A caller then loads a scene with LoadScene and hands it to the checks that take
 * one, while CheckGrowth and CheckClawTruckLevels look at the plans of the whole list. Checks
 * return no verdict; they go through Fail, which appends to the shared issue list that Report
 * turns into text.
 */
#include "content/ContentValidator.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "content/SceneWalk.h"
#include "content/ClawTruckRules.h"
#include "content/ChestRules.h"
#include "content/GameObjectRules.h"
#include "content/ScreenEdgeRules.h"
#include "content/TownsfolkRules.h"
#include "content/WorldMapRules.h"
#include "content/LevelGenTool.h"
#include "content/TutorialRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "state/GameData.h"
#include "state/SaveSystem.h"
#include "engine/core/Debug.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"

namespace scoop {
namespace {

using Json = nlohmann::json;

// A point on the ground or in space: [3, 7] becomes (3, 0, 7), and [3, 1, 7] stays as it is. An
// entry that is not a number throws.
Vec3 ReadPoint(const Json& j) {
    // The plan writes [x, 0, z] for places and [x, z] for crossings and walker points.
    if (j.size() == 2) return Vec3(j[0].get<float>(), 0.0f, j[1].get<float>());
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Leaves out the height, as messages are about places on the town's plane: (12.34, 5, -7) gives
// "(12.3, -7.0)".
std::string Where(Vec3 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
    return buffer;
}

}  // namespace

ContentValidator::ContentValidator(std::filesystem::path contentDir) : content(std::move(contentDir)) {}

// Defined here and not in the header, which only forward-declares TemplateLibrary: the unique_ptr
// member needs the complete type to delete it.
ContentValidator::~ContentValidator() = default;

// Stops at the first problem and returns false with the reason in `error`. Meant to be called once
// for a validator, since the scene list and the plans are appended to and not cleared first.
bool ContentValidator::Prepare(std::string& error) {
    Json list;
    if (!SceneLoader::ReadJson(content / "scenes.json", list, error)) return false;
    if (!list.contains("scenes") || !list["scenes"].is_array()) {
        error = "scenes.json: expected {\"scenes\": [...]}";
        return false;
    }
    for (const Json& s : list["scenes"]) sceneFiles.push_back(s.get<std::string>());

    // The library is reached through static functions, so whatever an earlier load left in it is
    // dropped before this content's materials come in.
    MaterialLibrary::Clear();
    if (!MaterialLibrary::Load(content / "materials.json", error)) return false;
    templates = std::make_unique<TemplateLibrary>(content / "templates");

    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's plan.
    const auto planFile =
        std::filesystem::temp_directory_path() / ("scoop_levelplan_" + std::to_string(getpid()) + ".json");
    std::string output;
    // The arguments travel as one string, so both paths are quoted in case they contain spaces.
    const int code = LevelGenTool::Run("--content " + LevelGenTool::Quote(content) + " --plan " +
                                           LevelGenTool::Quote(planFile),
                                       output);
    if (code != 0) {
        error = "levelgen --plan failed (" + std::to_string(code) + "): " + output;
        return false;
    }
    Json plan;
    // The result is kept for a moment so that the temporary file is removed whether or not it
    // could be read.
    const bool read = SceneLoader::ReadJson(planFile, plan, error);
    std::filesystem::remove(planFile);
    if (!read) return false;

    // at() throws on a missing key, so a plan of another shape ends in an exception and not in
    // `error`.
    for (const Json& level : plan.at("levels")) {
        LevelPlan p;
        p.sceneFile = level.at("scene").get<std::string>();
        p.name = level.at("name").get<std::string>();
        p.night = level.at("night").get<bool>();
        p.ground = Vec2(level.at("ground")[0].get<float>(), level.at("ground")[1].get<float>());
        for (auto it = level.at("places").begin(); it != level.at("places").end(); ++it) {
            // The start is kept apart from the other places because it is the point their
            // reachability is measured from.
            if (it.key() == "truckStart") {
                p.truckStart = ReadPoint(*it);
            } else {
                p.places.emplace_back(it.key(), ReadPoint(*it));
            }
        }
        // Each point of a list gets the list's name and its index as label: three points under
        // "chests" become "chests[0]" to "chests[2]". The chest rules pick out their places by
        // these labels, so their form matters beyond the messages.
        for (auto it = level.at("placeLists").begin(); it != level.at("placeLists").end(); ++it) {
            for (size_t k = 0; k < it->size(); ++k) {
                p.places.emplace_back(it.key() + "[" + std::to_string(k) + "]", ReadPoint((*it)[k]));
            }
        }
        const Json& bonus = level.at("bonusMoney");
        for (size_t k = 0; k < bonus.size(); ++k) {
            p.places.emplace_back("bonusMoney[" + std::to_string(k) + "]", ReadPoint(bonus[k]));
        }
        // Pedestrians are optional, so this key is looked up with find; the keys read with at()
        // must be there. Every point of a walker's loop becomes a place of its own and is checked
        // for reachability like the others.
        if (auto ped = level.at("reserved").find("pedestrians"); ped != level.at("reserved").end()) {
            const Json& walkers = ped->at("walkers");
            for (size_t w = 0; w < walkers.size(); ++w) {
                for (size_t k = 0; k < walkers[w].size(); ++k) {
                    p.places.emplace_back("walker[" + std::to_string(w) + "] loop[" + std::to_string(k) + "]",
                                          ReadPoint(walkers[w][k]));
                }
            }
        }
        for (const Json& t : level.at("trash")) p.trash.push_back(ReadPoint(t.at("position")));
        for (const Json& c : level.at("crossings")) p.crossings.push_back(ReadPoint(c));
        // The purchase place alone decides this flag, which CheckClawTruckLevels reads.
        p.clawTruck = level.at("places").contains("clawPurchase");
        // A kind missing from the counts is taken as 0.
        p.bigTrash = level.at("trashCounts").value("big", 0) > 0;
        p.veryBigTrash = level.at("trashCounts").value("veryBig", 0) > 0;

        // The count as the description states it, not as the plan resolved it.
        const std::string description = "levels/" + std::filesystem::path(p.sceneFile).filename().string();
        Json desc;
        // The description has the scene file's name but lies in the "levels" folder, so only the
        // file name of the scene's path is used: level_02.json is described by
        // levels/level_02.json.
        if (!SceneLoader::ReadJson(content / description, desc, error)) return false;
        // CheckGrowth holds this number against the pieces in the plan, which shows a generator
        // that placed fewer than asked.
        p.plannedTrash = desc.at("trash").at("count").get<int>();
        plans.push_back(std::move(p));
    }
    // Compared before the names, so that the loop below can use one index for both lists.
    if (plans.size() != sceneFiles.size()) {
        error = "scenes.json lists " + std::to_string(sceneFiles.size()) + " scenes, the descriptions give " +
                std::to_string(plans.size());
        return false;
    }
    // Same length is not enough: the order must match too, because Plan(index) and
    // SceneFile(index) are used together for one scene.
    for (size_t i = 0; i < plans.size(); ++i) {
        if (plans[i].sceneFile != sceneFiles[i]) {
            error = "scene " + std::to_string(i) + " is " + sceneFiles[i] + ", its description makes " +
                    plans[i].sceneFile;
            return false;
        }
    }
    return true;
}

// Only records the issue and goes on, so one run can list many problems. `index` must be a valid
// scene index, as the file name is looked up with it.
void ContentValidator::Fail(int index, const std::string& node, const std::string& what) {
    issues.push_back({SceneFile(index), node, what});
}

// Lines read "scene: node: what"; the node and its colon are dropped for a rule about the whole
// scene. Without issues the text is empty.
std::string ContentValidator::Report() const {
    std::ostringstream out;
    for (const auto& i : issues) {
        out << i.scene << ": " << (i.node.empty() ? std::string() : i.node + ": ") << i.what << "\n";
    }
    return out.str();
}

std::string ContentValidator::PathOf(const Node* node) { return scenewalk::PathOf(node); }

// Returns null when the file does not load, with the issue already recorded, so the caller must
// test the pointer before running checks on it.
std::unique_ptr<Scene> ContentValidator::LoadScene(int index) {
    // Has to exist before the loader runs, or lines logged during loading would be missed.
    LogCapture log;
    SceneLoader loader(*templates);
    std::string error;
    auto scene = loader.LoadFile(content / SceneFile(index), index, error);
    if (!scene) Fail(index, "", "does not load: " + error);
    for (const auto& line : log.Lines()) Fail(index, "", "logged while loading: " + line);
    return scene;
}

void ContentValidator::CheckRootLayout(int index, Scene& scene) {
    // Positions in the root list, -1 for not found. If a name occurs twice, the later root counts.
    int camera = -1, world = -1, trash = -1;
    const auto& roots = scene.Roots();
    for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
        const std::string& name = roots[static_cast<size_t>(i)]->name;
        if (name == "Main Camera") camera = i;
        if (name == "World") world = i;
        if (name == "Trash") trash = i;
    }
    if (camera < 0) Fail(index, "Main Camera", "no root of this name");
    if (world < 0) Fail(index, "World", "no root of this name");
    // A level with the tutorial keeps its trash parent in the main area it hides at first.
    if (trash < 0 && !scene.FindPath("Main/Trash")) Fail(index, "Trash", "no root of this name (the trash parent)");
    // Game nodes come first, then the camera, then the town.
    if (camera >= 0 && world >= 0 && camera > world) Fail(index, "Main Camera", "comes after World");
    // The remaining rules are about the camera itself and have nothing to look at without it.
    if (camera < 0) return;

    const Node* cam = roots[static_cast<size_t>(camera)].get();
    if (cam->tag != "MainCamera") Fail(index, "Main Camera", "not tagged MainCamera");
    if (!cam->GetComponent<Camera>()) Fail(index, "Main Camera", "has no Camera");
    // The start view looks down at the truck: the view axis meets the ground near its start.
    const Vec3 eye = cam->Position();
    const Vec3 forward = cam->Forward();
    // Turns down views that are level, upward or nearly level. It also keeps the division below
    // away from zero and from a point behind the camera.
    if (forward.y >= -0.1f) {
        Fail(index, "Main Camera", "does not look down at the town");
        return;
    }
    // Follows the view axis down to y = 0. An eye 20 high with forward.y = -0.5 needs 20 / 0.5 =
    // 40 units along the axis.
    const Vec3 hit = eye + forward * (-eye.y / forward.y);
    const Vec3 start = Plan(index).truckStart;
    // Measured on the ground only; a difference in height does not count.
    const float off = std::hypot(hit.x - start.x, hit.z - start.z);
    if (off > 12.0f) {
        Fail(index, "Main Camera", "looks at " + Where(hit) + ", " + std::to_string(off) + " m from the truck start " +
                                       Where(start));
    }
}

void ContentValidator::CheckNavigation(int index, Scene& scene) {
    LogCapture log;
    auto& system = scene.GetSystem<NavigationSystem>();
    const NavMesh& mesh = system.World(scene).Mesh();
    for (const auto& line : log.Lines()) Fail(index, "", "logged while building the navigation mesh: " + line);
    if (!system.HasMesh()) {
        Fail(index, "", "has no navigation mesh");
        return;
    }
    const LevelPlan& plan = Plan(index);
    const Vec3 start = plan.truckStart;
    // Each check below measures from the start, so if it is off the mesh one issue is reported
    // here instead of one for each place.
    if (!mesh.IsOnMesh(start)) {
        Fail(index, "truck start", Where(start) + " is not on the navigation mesh");
        return;
    }
    // Tells two faults apart: a point with no walkable ground under it, and a point on walkable
    // ground that is cut off from the start. The else keeps the first kind from being reported
    // twice.
    auto reach = [&](const std::string& label, Vec3 p) {
        if (!mesh.IsOnMesh(p)) {
            Fail(index, label, Where(p) + " is not on the navigation mesh");
        } else if (!mesh.Connected(start, p)) {
            Fail(index, label, Where(p) + " cannot be reached from the truck start " + Where(start));
        }
    };
    for (size_t k = 0; k < plan.crossings.size(); ++k) reach("crossing " + std::to_string(k), plan.crossings[k]);
    for (const auto& [label, p] : plan.places) reach(label, p);
    for (size_t k = 0; k < plan.trash.size(); ++k) reach("trash spot " + std::to_string(k), plan.trash[k]);
}

// Tests one point for each obstacle, the middle of its box, and not the whole outline.
void ContentValidator::CheckFootprintsCutOut(int index, Scene& scene) {
    const NavMesh& mesh = scene.GetSystem<NavigationSystem>().World(scene).Mesh();
    for (NavObstacleBox* box : scene.FindComponents<NavObstacleBox>()) {
        const Node* node = box->GetNode();
        Vec3 centre = node->TransformPoint(box->center);
        // The box's middle usually lies above the ground, so it is dropped to height 0 before
        // asking the mesh.
        centre.y = 0.0f;
        if (mesh.IsOnMesh(centre)) Fail(index, PathOf(node), "the ground under its footprint is walkable");
    }
}

// Adds up the ground pieces as scaled rectangles; where pieces overlap, the overlap counts for
// each. The second entry of `size` runs along z, and abs keeps a mirrored piece from subtracting:
// size 10 by 20 at scale x 2, z -3 gives 20 * 60 = 1200.
float ContentValidator::GroundArea(Scene& scene) {
    float area = 0.0f;
    for (NavGround* g : scene.FindComponents<NavGround>()) {
        const Vec3 s = g->GetNode()->LossyScale();
        area += g->size.x * std::abs(s.x) * g->size.y * std::abs(s.z);
    }
    return area;
}

// Expects one area for each level, in scene order; with any other number no comparison makes sense
// and it stops after one issue.
void ContentValidator::CheckGrowth(const std::vector<float>& groundAreas) {
    if (groundAreas.size() != plans.size() || plans.empty()) {
        Fail(0, "", "ground areas of " + std::to_string(groundAreas.size()) + " scenes for " +
                        std::to_string(plans.size()) + " levels");
        return;
    }
    for (size_t i = 1; i < plans.size(); ++i) {
        const int k = static_cast<int>(i);
        // Only a drop is an issue. Two neighbouring levels of equal size pass, and the same holds
        // for the trash below.
        if (groundAreas[i] < groundAreas[i - 1]) {
            Fail(k, "World/Ground", "smaller town (" + std::to_string(groundAreas[i]) + " m2) than the level before (" +
                                        std::to_string(groundAreas[i - 1]) + " m2)");
        }
        if (plans[i].plannedTrash < plans[i - 1].plannedTrash) {
            Fail(k, "", "plans less trash (" + std::to_string(plans[i].plannedTrash) + ") than the level before (" +
                            std::to_string(plans[i - 1].plannedTrash) + ")");
        }
        if (static_cast<int>(plans[i].trash.size()) != plans[i].plannedTrash) {
            Fail(k, "", "the generator placed " + std::to_string(plans[i].trash.size()) + " of " +
                            std::to_string(plans[i].plannedTrash) + " trash pieces");
        }
    }
    // A first town cleared in a few minutes, a last one several times its size.
    const int last = static_cast<int>(plans.size()) - 1;
    // Both limits are allowed: 15 and 30 pieces pass, 14 and 31 do not.
    if (plans.front().plannedTrash < 15 || plans.front().plannedTrash > 30) {
        Fail(0, "", "the first level plans " + std::to_string(plans.front().plannedTrash) + " trash pieces");
    }
    // With a single level, first and last are the same town, which could not be twice its own
    // size, so the rule needs two.
    if (plans.size() > 1 && groundAreas.back() < 2.0f * groundAreas.front()) {
        Fail(last, "World/Ground", "the last town is not at least twice the first");
    }
}

void ContentValidator::CheckClawTruckLevels() {
    for (size_t i = 0; i < plans.size(); ++i) {
        // Every level: a player who comes back to an early level with the claw truck still switches there.
        if (!plans[i].clawTruck) Fail(static_cast<int>(i), "", "places no claw truck zones");
    }
}

}  // namespace scoop

namespace scoop {

// Runs the rule sets over one loaded scene. They know nothing of scene indices for their messages;
// the lambdas add `index`, so that each failure ends up under the right file. The one `rules`
// object is also lent to the townsfolk, world map and chest checks.
void ContentValidator::CheckGameObjects(int index, Scene& scene) {
    GameObjectRules rules(content, [&](const std::string& node, const std::string& what) { Fail(index, node, what); });
    for (const auto& root : scene.Roots()) {
        rules.CheckRequiredReferences(*root);
        rules.CheckBindings(*root);
    }
    rules.CheckSpawnedTemplates(scene);
    rules.CheckNamesAndTags(scene);
    rules.CheckAnimators(scene);
    rules.CheckCounts(scene);
    rules.CheckHud(scene);
    // The scene alone cannot tell how much trash was intended, so the number and the kinds come
    // from the plan.
    rules.CheckTrash(scene, Plan(index).plannedTrash, Plan(index).bigTrash, Plan(index).veryBigTrash);
    rules.CheckReachability(scene);
    CheckTownsfolk(scene, rules, [&](const std::string& node, const std::string& what) { Fail(index, node, what); });
    WorldMapRules(rules, [&](const std::string& node, const std::string& what) { Fail(index, node, what); })
        .Check(scene, Plan(index).night);
    TutorialRules([&](const std::string& node, const std::string& what) { Fail(index, node, what); }).Check(index, scene);
    CheckClawTruck(scene, content, [&](const std::string& node, const std::string& what) { Fail(index, node, what); });
    ScreenEdgeRules::Check(scene, [&](const std::string& node, const std::string& what) { Fail(index, node, what); });
    // Gets the planned places to compare the chests' positions with them.
    ChestRules::Check(scene, rules, Plan(index).places,
                      [&](const std::string& node, const std::string& what) { Fail(index, node, what); });
}

// Runs the scene in a real engine with its own throwaway data folder, and puts the previous data
// path back at the end. A failed start is reported along with whatever was logged on the way.
void ContentValidator::CheckRunsCleanly(int index, int frames) {
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("scoop_validator_run_" + std::to_string(getpid()) + "_" + std::to_string(index));
    // Clears what may be left of an earlier run under the same name, so that no old save is picked
    // up.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const std::string previousData = Paths::PersistentDataPath();
    // Must be set before the save below, which would otherwise go to the data folder in use until
    // now.
    Paths::SetPersistentDataPath(dataDir.string());
    {
        // Opened the way the world map opens it, so the start sequence stays in this scene.
        GameData data;
        data.level = index;
        data.localLevel = index;
        SaveSystem::Save(data);
        VibrationManager::SetBridge(std::make_unique<RecordingBridge>());
        LogCapture log;
        Engine engine({content});
        std::string error;
        // The scene is only opened if the list was read; either failure leaves its reason in
        // `error`.
        if (!engine.LoadSceneList(error) || !engine.LoadSceneNow(index, error)) {
            Fail(index, "", "does not start: " + error);
        } else {
            // Fixed steps of a sixtieth of a second, independent of the clock: 120 frames are two
            // seconds of game time.
            for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
            // Log lines gathered in another scene would be blamed on this one, so leaving the
            // scene is an issue of its own.
            if (!engine.ActiveScene() || engine.ActiveScene()->BuildIndex() != index) {
                Fail(index, "", "switched to another scene while starting");
            }
        }
        // Read while the engine still exists, so lines logged during its destruction are not
        // counted.
        for (const auto& line : log.Lines()) Fail(index, "", "logged while running: " + line);
        VibrationManager::SetBridge(nullptr);
    }
    // Comes after the inner block on purpose: the engine is destroyed at its end, and anything
    // written then still goes to the throwaway folder.
    Paths::SetPersistentDataPath(previousData);
    std::filesystem::remove_all(dataDir);
}

}  // namespace scoop
