// One trigger step of a town-sized scene: 1,000 still plain colliders (spheres and boxes) over a
// 200 x 200 area and 50 box triggers driving around it.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/physics/TriggerWorld.h"

namespace {

// Counts every allocation, ours through operator new and Bullet's through its allocator hook,
// to show that a steady step allocates nothing.
std::atomic<long> allocations{0};

void* CountedBulletAlloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}

}  // namespace

// g++ sees the malloc/free pairing inside replacement operators as a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using scoop::ColliderId;
using scoop::TriggerWorld;

constexpr int StillCount = 1000;
constexpr int TriggerCount = 50;
constexpr ColliderId FirstTrigger = 10000;
constexpr float FixedStep = 0.02f;

const glm::vec3 Unit{1.0f};

struct Placement {
    ColliderId id;
    glm::vec3 position;
    glm::quat rotation;
};

std::vector<Placement> BuildTown(TriggerWorld& world) {
    std::vector<Placement> still;
    scoop::Random::Generator random(7);
    for (int i = 0; i < StillCount; ++i) {
        ColliderId id = static_cast<ColliderId>(i + 1);
        glm::vec3 at(random.Range(-100.0f, 100.0f), 0.5f, random.Range(-100.0f, 100.0f));
        glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
        if (i % 2 == 0) {
            world.AddSphere(id, false, glm::vec3(0.0f), random.Range(0.3f, 1.5f));
        } else {
            glm::vec3 size(random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f));
            world.AddBox(id, false, glm::vec3(0.0f), size);
            turn = glm::angleAxis(random.Range(0.0f, 6.28f), glm::vec3(0, 1, 0));
        }
        world.SetTransform(id, at, turn, Unit);
        still.push_back({id, at, turn});
    }
    for (int i = 0; i < TriggerCount; ++i) {
        world.AddBox(FirstTrigger + static_cast<ColliderId>(i), true, glm::vec3(0.0f, 1.0f, 0.0f),
                     glm::vec3(2.5f, 2.0f, 5.0f));
    }
    return still;
}

// Each trigger drives its own circle through the town, facing along it.
void MoveTriggers(TriggerWorld& world, int step) {
    float t = static_cast<float>(step) * FixedStep;
    for (int i = 0; i < TriggerCount; ++i) {
        float phase = static_cast<float>(i) * 0.7f;
        float radius = 20.0f + static_cast<float>(i % 10) * 8.0f;
        float angle = phase + t * 8.0f / radius;  // 8 units per second
        glm::vec3 at(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
        glm::quat facing = glm::angleAxis(-angle, glm::vec3(0, 1, 0));
        world.SetTransform(FirstTrigger + static_cast<ColliderId>(i), at, facing, Unit);
    }
}

// syncAll: the still colliders' nodes also report their (unchanged) transforms every step, as
// the component layer will when it syncs every collider.
void RunSteps(benchmark::State& state, bool syncAll) {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    TriggerWorld world;
    std::vector<Placement> still = BuildTown(world);
    int step = 0;
    // Warm up: the pair cache and manifold pools reach their working size.
    for (; step < 1000; ++step) {
        MoveTriggers(world, step);
        world.Step();
    }
    long events = 0;
    long steps = 0;
    long startAllocations = allocations.load();
    for (auto _ : state) {
        MoveTriggers(world, step++);
        if (syncAll) {
            for (const Placement& p : still) {
                world.SetTransform(p.id, p.position, p.rotation, Unit);
            }
        }
        const auto& stepEvents = world.Step();
        events += static_cast<long>(stepEvents.size());
        benchmark::DoNotOptimize(stepEvents.data());
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations.load() - startAllocations) / static_cast<double>(steps);
    state.counters["events_per_step"] = static_cast<double>(events) / static_cast<double>(steps);
}

void BM_TriggerStep(benchmark::State& state) {
    RunSteps(state, false);
}
void BM_TriggerStepSyncingEveryCollider(benchmark::State& state) {
    RunSteps(state, true);
}

}  // namespace

BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStepSyncingEveryCollider)->Unit(benchmark::kMicrosecond);
