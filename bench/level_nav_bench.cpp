// Navigation mesh build time of every level scene, as the game builds it when a level opens.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"

namespace scoop {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";

int CountNodes(const Node* n) {
    int count = 1;
    for (int i = 0; i < n->ChildCount(); ++i) count += CountNodes(n->GetChild(i));
    return count;
}

void BuildLevelMesh(benchmark::State& state, std::shared_ptr<Scene> scene) {
    int polygons = 0;
    for (auto _ : state) {
        NavigationSystem system;
        polygons = system.World(*scene).Mesh().PolygonCount();
        benchmark::DoNotOptimize(polygons);
    }
    int nodes = 0;
    for (const auto& r : scene->Roots()) nodes += CountNodes(r.get());
    state.counters["nodes"] = nodes;
    state.counters["polygons"] = polygons;
}

}  // namespace
}  // namespace scoop

int main(int argc, char** argv) {
    using namespace scoop;
    RegisterEngineComponents();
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
    static TemplateLibrary templates(kContent / "templates");
    int index = 0;
    for (const auto& file : list["scenes"]) {
        SceneLoader loader(templates);
        std::shared_ptr<Scene> scene = loader.LoadFile(kContent / file.get<std::string>(), index, error);
        if (!scene) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark(("LevelNavBuild/" + std::to_string(index)).c_str(), BuildLevelMesh, scene)
            ->Unit(benchmark::kMillisecond);
        ++index;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
