// The townsfolk on the largest level: N pedestrians (three walkers to a resident) on its
// navigation mesh while the truck drives round the town among them. The time reported is, per
// frame of the real game loop, the pedestrians' own ticks plus the crowd update of the
// navigation step (the counters split it into crowd_us and people_us); the whole frame is a
// counter beside it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLibrary.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "state/GameComponents.h"
#include "state/GameData.h"
#include "state/SaveSystem.h"
#include "townsfolk/RunHumanController.h"
#include "townsfolk/WalkingPersonController.h"

namespace scoop {
namespace {

using Clock = std::chrono::steady_clock;
const std::filesystem::path kContent = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";
constexpr int kLargestLevel = 23;

// Time spent between the two marks of each pair, summed over a frame, and in all by part.
double measured = 0.0;
double navigationTotal = 0.0;
double peopleTotal = 0.0;
Clock::time_point mark;
void MarkStart() { mark = Clock::now(); }
void MarkStop(double& total) {
    const double t = std::chrono::duration<double>(Clock::now() - mark).count();
    measured += t;
    total += t;
}

// Bracket the navigation step (order 50) among the scene's fixed-step systems.
struct BeforeNavigation : SceneSystem {
    void FixedStep(Scene&, float) override { MarkStart(); }
    int Order() const override { return 49; }
};
struct AfterNavigation : SceneSystem {
    void FixedStep(Scene&, float) override { MarkStop(navigationTotal); }
    int Order() const override { return 51; }
};
// Created just before and just after the pedestrians, so their ticks run between these.
struct BeforePeople : Behaviour {
    void Update() override { MarkStart(); }
};
struct AfterPeople : Behaviour {
    void Update() override { MarkStop(peopleTotal); }
};

// Drives the truck round a loop of crossings at its lowest upgrade's speed, as a player would.
struct Driver : Behaviour {
    Ref<NavAgent> truck;
    std::vector<Vec3> route;
    size_t next = 0;
    void FixedUpdate() override {
        NavAgent* a = truck.Get();
        if (!a || route.empty()) return;
        Vec3 to = route[next] - a->GetNode()->Position();
        to.y = 0.0f;
        if (glm::length(to) < 2.0f) {
            next = (next + 1) % route.size();
            return;
        }
        a->GetNode()->SetRotation(math::LookRotation(glm::normalize(to)));
        a->Move(glm::normalize(to) * 13.0f * Time::FixedDeltaTime());
    }
};

struct Level {
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
};

bool Open(Level& level, int people, std::string& error) {
    GameData data;
    data.level = kLargestLevel;
    data.localLevel = kLargestLevel;
    SaveSystem::Save(data);
    level.engine = std::make_unique<Engine>(Engine::Options{kContent});
    if (!level.engine->LoadSceneList(error) || !level.engine->LoadSceneNow(kLargestLevel, error)) return false;
    level.engine->Step(1.0f / 60.0f);
    Scene& s = *level.engine->ActiveScene();
    level.scene = &s;

    // The level's own people go; the loops they walked stay.
    Node* town = s.Find("Townsfolk");
    Node* loops = s.Find("Loops");
    if (!town || !loops) {
        error = "no Townsfolk/Loops in the level";
        return false;
    }
    for (int i = 0; i < town->ChildCount(); ++i) {
        if (town->GetChild(i) != loops) town->GetChild(i)->Destroy();
    }
    level.engine->Step(1.0f / 60.0f);

    static TemplateLibrary templates(kContent / "templates");
    Node* walker = templates.Get("Walker", error);
    Node* resident = templates.Get("Resident", error);
    if (!walker || !resident) return false;
    Node* truck = s.Find("Truck");

    s.CreateNode("BeforePeople")->AddComponent<BeforePeople>();
    for (int k = 0; k < people; ++k) {
        Node* loop = loops->GetChild(k % loops->ChildCount());
        const int corners = loop->ChildCount();
        const int from = (k / loops->ChildCount()) % corners;
        const float t = static_cast<float>((k * 7) % 10) / 10.0f;
        const Vec3 a = loop->GetChild(from)->Position();
        const Vec3 b = loop->GetChild((from + 1) % corners)->Position();
        const Vec3 at = a + (b - a) * t;
        if (k % 4 == 3) {
            Node* n = Instantiate(resident, at, math::Identity, town);
            n->GetComponent<RunHumanController>()->Player = truck;
        } else {
            Node* n = Instantiate(walker, at, math::Identity, town);
            auto* w = n->GetComponent<WalkingPersonController>();
            w->Player = truck;
            for (int c = 1; c <= corners; ++c) w->walkPoints.emplace_back(loop->GetChild((from + c) % corners));
        }
    }
    s.CreateNode("AfterPeople")->AddComponent<AfterPeople>();

    // Round the town's inner crossings, along roads lined with walkers.
    auto* driver = s.CreateNode("Driver")->AddComponent<Driver>();
    driver->truck = truck->GetComponent<NavAgent>();
    for (const char* c : {"Crossing1_1", "Crossing5_1", "Crossing5_4", "Crossing3_4", "Crossing3_2", "Crossing1_2"}) {
        if (Node* n = s.Find(c)) driver->route.push_back(n->Position());
    }
    s.GetSystem<BeforeNavigation>();
    s.GetSystem<AfterNavigation>();
    return true;
}

void Townsfolk(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    Level level;
    std::string error;
    if (!Open(level, people, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Settle: everybody walking, the truck on its way.
    for (int i = 0; i < 120; ++i) level.engine->Step(1.0f / 60.0f);
    double frames = 0.0;
    double whole = 0.0;
    navigationTotal = 0.0;
    peopleTotal = 0.0;
    const auto walkers = level.scene->FindComponents<WalkingPersonController>();
    const auto residents = level.scene->FindComponents<RunHumanController>();
    double fleeing = 0.0;
    for (auto _ : state) {
        measured = 0.0;
        const auto begin = Clock::now();
        level.engine->Step(1.0f / 60.0f);
        whole += std::chrono::duration<double>(Clock::now() - begin).count();
        frames += 1.0;
        state.SetIterationTime(measured);
        for (const auto* w : walkers) fleeing += w->startRun ? 1.0 : 0.0;
        for (const auto* r : residents) fleeing += r->startRun ? 1.0 : 0.0;
    }
    state.counters["people"] = people;
    state.counters["frame_ms"] = whole / frames * 1e3;
    state.counters["crowd_us"] = navigationTotal / frames * 1e6;
    state.counters["people_us"] = peopleTotal / frames * 1e6;
    // How many run from the truck in a frame, on average: it does drive among them.
    state.counters["fleeing"] = fleeing / frames;
}

BENCHMARK(Townsfolk)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace scoop

int main(int argc, char** argv) {
    using namespace scoop;
    RegisterEngineComponents();
    RegisterGameComponents();
    const auto data = std::filesystem::temp_directory_path() / ("scoop_townsfolk_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    Paths::SetPersistentDataPath(data.string());
    VibrationManager::SetBridge(std::make_unique<RecordingBridge>());
    std::string error;
    if (!MaterialLibrary::Load(kContent / "materials.json", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    VibrationManager::SetBridge(nullptr);
    std::filesystem::remove_all(data);
    return 0;
}
