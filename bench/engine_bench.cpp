// One frame of the engine loop over a scene of plain nodes, ticking components and waiting
// routines, at three sizes. The middle size (10,000 nodes, 2,000 ticking components, 500
// routines) stands for a busy level and should stay within 0.3 ms a frame; the cost should
// grow linearly with the size.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

// Counts heap allocations, so the run also shows that a frame allocates nothing.
namespace {
size_t allocations = 0;
}  // namespace

// g++ 12 takes the replaced operators, once inlined, for a malloc/delete mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace scoop;

// Bobs its node up and down: an Update that reads and writes its node's transform.
class Bobber : public Behaviour {
public:
    float phase = 0.0f;
    void Update() override {
        phase += Time::DeltaTime();
        Vec3 p = GetNode()->LocalPosition();
        p.y = phase - static_cast<float>(static_cast<int>(phase));
        GetNode()->SetLocalPosition(p);
    }
};

// Waits in a loop, as blinking lights and spawn timers do; has no per-frame hooks.
class Blinker : public Behaviour {
public:
    int blinks = 0;
    Routine Blink(float period) {
        while (true) {
            co_await WaitSeconds{period};
            ++blinks;
        }
    }
};

// Nodes in groups of ten (a root and nine children), components spread over the nodes.
std::unique_ptr<Scene> BuildScene(int nodes, int tickers, int routines) {
    auto scene = std::make_unique<Scene>("Bench");
    std::vector<Node*> all;
    all.reserve(static_cast<size_t>(nodes));
    for (int i = 0; i < nodes; i += 10) {
        Node* root = scene->CreateNode("Group");
        all.push_back(root);
        for (int j = 1; j < 10 && i + j < nodes; ++j) all.push_back(scene->CreateNode("Item", root));
    }
    for (int i = 0; i < tickers; ++i) all[static_cast<size_t>(i) % all.size()]->AddComponent<Bobber>();
    for (int i = 0; i < routines; ++i) {
        Node* n = all[(static_cast<size_t>(i) * 7 + 3) % all.size()];
        n->AddComponent<Blinker>();
    }
    return scene;
}

void StartRoutines(Scene& scene) {
    int i = 0;
    for (Blinker* b : scene.FindComponents<Blinker>()) {
        // Periods from 0.1 to 1 s, so a few routines resume in every frame.
        b->StartRoutine(b->Blink(0.1f + 0.9f * static_cast<float>(i % 100) / 100.0f));
        ++i;
    }
}

void EngineFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int tickers = static_cast<int>(state.range(1));
    const int routines = static_cast<int>(state.range(2));
    Engine engine(Engine::Options{});
    Scene* scene = engine.AdoptScene(BuildScene(nodes, tickers, routines));
    StartRoutines(*scene);
    // Warm up: the tick lists settle (components without a hook leave them) in the first frame.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    const size_t allocationsBefore = allocations;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations - allocationsBefore) /
                                     static_cast<double>(state.iterations());
    state.counters["routines"] = static_cast<double>(RoutineScheduler::ActiveCount());
}

}  // namespace

BENCHMARK(EngineFrame)
    ->ArgNames({"nodes", "tickers", "routines"})
    ->Args({1000, 200, 50})
    ->Args({10000, 2000, 500})
    ->Args({100000, 20000, 5000})
    ->Unit(benchmark::kMicrosecond);
