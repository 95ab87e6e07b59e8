// The navigation's cost in the browser, on the largest level's baked mesh: a path query between
// two places the bot drives to (the truck's start and the trash), a crowd update with as many
// walking people as the level has, and a Move of the truck's agent. Each figure is the mean
// over a batch long enough for the browser's coarse clock, and the median of the batches.
// Built by scripts/build-web and run in headless Chromium by web/tests/measure-nav.mjs, which
// prints the figures.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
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

using Clock = std::chrono::steady_clock;
constexpr int kBatches = 15;
// A browser's clock ticks in steps of up to 0.1 ms: batches this long keep that out of sight.
constexpr double kBatchSeconds = 0.05;
constexpr float kStep = 0.02f;  // the fixed step the crowd is updated with

// Microseconds per call of `work` (which makes `calls` calls each time): the median over the
// batches, each repeating the work for at least kBatchSeconds.
template <class Work>
double MedianMicroseconds(int calls, Work work) {
    work();  // warm up
    std::vector<double> perCall;
    for (int b = 0; b < kBatches; ++b) {
        const Clock::time_point start = Clock::now();
        double seconds = 0.0;
        int times = 0;
        while (seconds < kBatchSeconds) {
            work();
            ++times;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        perCall.push_back(seconds * 1e6 / (static_cast<double>(calls) * times));
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

int Run(const std::string& content) {
    RegisterEngineComponents();
    RegisterGameComponents();
    std::string error;
    if (!MaterialLibrary::Load(content + "/materials.json", error)) {
        std::printf("nav_web_bench: %s\n", error.c_str());
        return 1;
    }
    TemplateLibrary templates(content + "/templates");
    SceneLoader loader(templates);
    std::unique_ptr<Scene> scene = loader.LoadFile(content + "/scenes/level_24.json", 23, error);
    if (!scene) {
        std::printf("nav_web_bench: %s\n", error.c_str());
        return 1;
    }
    NavigationSystem system;
    NavWorld& world = system.World(*scene);
    const NavMesh& mesh = world.Mesh();

    std::vector<Vec3> places;
    if (Node* truck = scene->FindPath("Truck")) places.push_back(truck->Position());
    for (const Node* piece : scene->FindAllWithTag("Garbage")) places.push_back(piece->Position());
    Random::Generator rng(24);
    auto anyPlace = [&] {
        return places[static_cast<size_t>(rng.Range(0, static_cast<int>(places.size())))];
    };
    std::vector<std::pair<Vec3, Vec3>> trips;
    while (trips.size() < 200) {
        const Vec3 from = anyPlace();
        const Vec3 to = anyPlace();
        if (!mesh.FindPath(from, to).empty()) trips.emplace_back(from, to);
    }
    size_t corners = 0;
    for (const auto& [from, to] : trips) corners += mesh.FindPath(from, to).size();
    const double pathUs = MedianMicroseconds(static_cast<int>(trips.size()), [&] {
        for (const auto& [from, to] : trips) mesh.FindPath(from, to);
    });

    // As many people as the level has, each walking from trash piece to trash piece.
    const auto people = scene->FindComponents<NavAgent>();
    std::vector<int> walkers;
    for (const NavAgent* person : people) {
        NavAgentParams params;
        params.speed = person->speed;
        params.radius = person->radius;
        params.height = person->height;
        params.acceleration = person->acceleration;
        const int id = world.AddAgent(person->GetNode()->Position(), params);
        world.SetDestination(id, anyPlace());
        walkers.push_back(id);
    }
    constexpr int kUpdates = 50;
    const double crowdUs = MedianMicroseconds(kUpdates, [&] {
        for (int u = 0; u < kUpdates; ++u) {
            world.Update(kStep);
            // Now and then someone sets off somewhere else, as the townsfolk do.
            for (int id : walkers) {
                if (rng.Range(0, 200) == 0) world.SetDestination(id, anyPlace());
            }
        }
    });

    // The truck: driven by Move every fixed step, to and fro along the first trip's corners.
    std::vector<Vec3> route = mesh.FindPath(trips[0].first, trips[0].second);
    const int truck = world.AddAgent(route.front(), NavAgentParams{1.1f, 2.0f, 8.0f, 8.0f});
    size_t next = 0;
    int cornersReached = 0;
    constexpr int kMoves = 500;
    const double moveUs = MedianMicroseconds(kMoves, [&] {
        for (int m = 0; m < kMoves; ++m) {
            Vec3 to = route[next] - world.Position(truck);
            to.y = 0.0f;
            const float d = glm::length(to);
            if (d < 0.5f) ++cornersReached;
            if (d < 0.5f && ++next == route.size()) {
                std::reverse(route.begin(), route.end());
                next = 0;
            }
            world.Move(truck, d > 1e-4f ? to / d * 0.16f : Vec3(0.16f, 0.0f, 0.0f));
        }
    });

    std::printf(
        "{\"polygons\":%d,\"trips\":%zu,\"corners\":%zu,\"people\":%zu,"
        "\"pathQueryUs\":%.2f,\"crowdUpdateUs\":%.2f,\"moveUs\":%.2f,\"cornersReached\":%d}\n",
        mesh.PolygonCount(), trips.size(), corners, walkers.size(), pathUs, crowdUs, moveUs, cornersReached);
    return 0;
}

}  // namespace
}  // namespace scoop

// The content folder: packed at /content in the browser, or the one given.
int main(int argc, char** argv) {
    return scoop::Run(argc > 1 ? argv[1] : "/content");
}
