/*
 * Times two navigation jobs on a made-up town: building its mesh, and advancing a crowd of walkers
 * over it. Both cases start from the same generated input; the first rebuilds the mesh in every
 * pass under varying settings, while the second builds it once with the defaults before timing.
 * Random street points serve as starts and goals, drawn from a generator with a fixed seed so that
 * runs are comparable. The crowd walks for a while untimed, and walkers that arrive get new goals
 * inside the timed loop, which keeps the load steady.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"

namespace scoop {
namespace {

// A 200 x 200 town: ground in 20 x 20 tiles, an 8 x 8 grid of blocks 25 apart with streets
// 10 wide between them, four blocks left open as squares, so 60 buildings, every third turned.
constexpr float kHalfTown = 100.0f;
// Block size times block count must equal the town's width, 25 x 8 = 200, or the buildings no
// longer line up with the ground.
constexpr float kBlock = 25.0f;
constexpr int kBlocks = 8;

NavBuildInput TownInput() {
    NavBuildInput input;
    // Tile centres run from -90 to 90 in steps of 20, ten along each axis, so the 100 tiles meet
    // edge to edge and end exactly at -100 and 100.
    for (float x = -kHalfTown + 10.0f; x < kHalfTown; x += 20.0f) {
        for (float z = -kHalfTown + 10.0f; z < kHalfTown; z += 20.0f) {
            input.ground.push_back({glm::vec3(x, 0.0f, z), glm::vec2(20.0f), 0.0f});
        }
    }
    int n = 0;
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            bool square = (i == 2 || i == 5) && (j == 2 || j == 5);
            if (square) continue;
            // Half a block is added to reach the middle: block 0 is centred at -87.5 and block 7
            // at 87.5.
            glm::vec3 centre(-kHalfTown + kBlock * (static_cast<float>(i) + 0.5f), 0.0f,
                             -kHalfTown + kBlock * (static_cast<float>(j) + 0.5f));
            // Counts buildings and not grid cells, since the open squares have already been
            // skipped. Buildings 0, 3, 6 and so on are turned, 20 of the 60.
            bool turned = n++ % 3 == 0;
            input.obstacles.push_back(turned ? NavObstacle::Box(centre, glm::vec2(13.0f, 10.0f), 20.0f, 8.0f)
                                             : NavObstacle::Box(centre, glm::vec2(15.0f), 0.0f, 10.0f));
        }
    }
    return input;
}

// A point on one of the streets between the blocks.
glm::vec3 StreetPoint(Random::Generator& rng) {
    float street = -kHalfTown + kBlock * static_cast<float>(rng.Range(1, kBlocks));
    float along = rng.Range(-kHalfTown + 5.0f, kHalfTown - 5.0f);
    return rng.Range(0, 2) == 0 ? glm::vec3(street, 0.0f, along) : glm::vec3(along, 0.0f, street);
}

// Arguments: cell size in hundredths, monotone regions (0/1). The first is the default build.
void BM_BuildTownMesh(benchmark::State& state) {
    NavBuildInput input = TownInput();
    NavBuildSettings settings;
    // The argument is in hundredths because benchmark arguments are integers: 30 gives a cell size
    // of 0.3.
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    settings.monotoneRegions = state.range(1) != 0;
    int polygons = 0;
    for (auto _ : state) {
        NavBuildResult built = NavMeshBuilder::Build(input, settings);
        polygons = built.polygonCount;
        benchmark::DoNotOptimize(built.tileData.data());
    }
    state.counters["buildings"] = static_cast<double>(input.obstacles.size());
    state.counters["polygons"] = polygons;
}
// The second and third cases each change one setting from the first, so a difference can be put
// down to that setting.
BENCHMARK(BM_BuildTownMesh)->Args({30, 0})->Args({30, 1})->Args({40, 0})->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate100(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    NavWorld world(NavMeshBuilder::Build(TownInput()));
    Random::Generator rng(7);
    struct Walker {
        int id;
        glm::vec3 goal;
    };
    std::vector<Walker> walkers;
    NavAgentParams params{0.4f, 1.8f, 3.0f, 8.0f};
    // Only walkers whose goal was accepted enter the list; after a refusal the loop draws a new
    // start and goal, until there are 100.
    while (walkers.size() < 100) {
        int id = world.AddAgent(StreetPoint(rng), params);
        glm::vec3 goal = StreetPoint(rng);
        if (world.SetDestination(id, goal)) walkers.push_back({id, goal});
    }
    constexpr float kStep = 1.0f / 60.0f;
    // Past the first path requests, into steady walking.
    for (int i = 0; i < 120; ++i) world.Update(kStep);

    int retargets = 0;
    for (auto _ : state) {
        world.Update(kStep);
        // Walkers that arrive set off again, as townsfolk do.
        for (Walker& w : walkers) {
            glm::vec3 p = world.Position(w.id);
            // Distance is taken on the ground plane, so a height difference between mesh and goal
            // cannot keep a walker from arriving. The check is timed along with the update.
            if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(w.goal.x, w.goal.z)) < 1.0f) {
                w.goal = StreetPoint(rng);
                world.SetDestination(w.id, w.goal);
                ++retargets;
            }
        }
    }
    // A snapshot after the last step: a low count against the number of agents shows that the
    // crowd was standing and the figure is not for steady walking.
    float moving = 0.0f;
    for (const Walker& w : walkers) {
        if (glm::length(world.Velocity(w.id)) > 0.1f) moving += 1.0f;
    }
    state.counters["agents"] = static_cast<double>(walkers.size());
    state.counters["moving"] = moving;
    state.counters["retargets"] = retargets;
}
BENCHMARK(BM_CrowdUpdate100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scoop
