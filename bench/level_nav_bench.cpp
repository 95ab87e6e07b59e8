// Navigation mesh of every level scene: LevelNavBuild/N builds it with Recast from the scene's
// ground and footprints (what a level opening did before meshes were baked, and still does when
// the baked file is missing or stale); LevelNavBaked/N reads the mesh baked beside the scene, as
// a level opens now.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "state/GameComponents.h"

namespace scoop {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";

// Counts the node itself before recursing into its children, so a leaf gives 1 and a group of one
// root with nine children gives 10. The pointer is read at once, so it must not be null.
int CountNodes(const Node* n) {
    int count = 1;
    for (int i = 0; i < n->ChildCount(); ++i) count += CountNodes(n->GetChild(i));
    return count;
}

// Gathering the sources, the Recast build and making the NavWorld all sit inside the loop, so the
// figure covers the three together. The scene comes as a shared pointer because the case runs long
// after the loop in main that loaded it has ended.
void BuildLevelMesh(benchmark::State& state, std::shared_ptr<Scene> scene) {
    int polygons = 0;
    for (auto _ : state) {
        const NavBuildResult built = NavMeshBuilder::Build(NavigationSystem::GatherSources(*scene));
        NavWorld world(built);
        polygons = world.Mesh().PolygonCount();
        benchmark::DoNotOptimize(polygons);
    }
    // The walk over the node tree comes after the timed loop, so it adds nothing to the figure.
    int nodes = 0;
    for (const auto& r : scene->Roots()) nodes += CountNodes(r.get());
    state.counters["nodes"] = nodes;
    state.counters["polygons"] = polygons;
}

void LoadBakedMesh(benchmark::State& state, std::shared_ptr<Scene> scene) {
    int polygons = 0;
    int built = 0;
    LogCapture log;  // a missing or stale bake says so here
    for (auto _ : state) {
        // A new system for each pass, so that no world kept in the object is carried over and the
        // load is repeated every time.
        NavigationSystem system;
        polygons = system.World(*scene).Mesh().PolygonCount();
        benchmark::DoNotOptimize(polygons);
    }
    // Lines from all passes add up here, so three passes that each log once give 3; the counter
    // reduces that to 0 or 1. Whatever else logs during the loop raises it too.
    built = static_cast<int>(log.Lines().size());
    state.counters["polygons"] = polygons;
    state.counters["fellBackToBuilding"] = built > 0 ? 1 : 0;
}

}  // namespace
}  // namespace scoop

int main(int argc, char** argv) {
    using namespace scoop;
    RegisterEngineComponents();
    RegisterGameComponents();
    std::string error;
    if (!MaterialLibrary::Load(kContent / "materials.json", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    nlohmann::json list;
    if (!SceneLoader::ReadJson(kContent / "scenes.json", list, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Static storage keeps the templates until the program ends, past the benchmarks that still
    // hold the loaded scenes.
    static TemplateLibrary templates(kContent / "templates");
    int index = 0;
    // Every scene is loaded before the first benchmark runs, whatever filter is given, and one
    // that fails to load ends the program with 1. The index follows the order of the list: the
    // third file is level 2 in both benchmark names.
    for (const auto& file : list["scenes"]) {
        SceneLoader loader(templates);
        std::shared_ptr<Scene> scene = loader.LoadFile(kContent / file.get<std::string>(), index, error);
        if (!scene) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Registration stores its own copy of the scene pointer, and both cases of a level work on
        // the same Scene object.
        benchmark::RegisterBenchmark(("LevelNavBuild/" + std::to_string(index)).c_str(), BuildLevelMesh, scene)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LevelNavBaked/" + std::to_string(index)).c_str(), LoadBakedMesh, scene)
            ->Unit(benchmark::kMillisecond);
        ++index;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
