// The headless game as `scoop --headless --bot` runs it, per level:
//   HeadlessBotPlay/N  the player bot plays level N for 600 simulated seconds (the level
//                      opening included); realtimeX is how many times faster than real time.
//   LevelOpen/N        opening level N headless, as a run starts: loading the scene, waking
//                      and starting it, its navigation mesh, and the first frame.
// SCOOP_BENCH_SECONDS shortens the play (the test run uses it to check the program works).
// The save file goes to memory (/dev/shm) where there is one, so that the figure is the game's
// and not the disk's; the game writes it some two hundred times in a long run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "bot/HeadlessGame.h"
#include "bot/PlayerBot.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/scene/SceneLoader.h"

namespace scoop {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";

double PlaySeconds() {
    const char* v = std::getenv("SCOOP_BENCH_SECONDS");
    const double s = v ? std::atof(v) : 600.0;
    return s > 0.0 ? s : 600.0;
}

// A fresh data folder per run, so every run starts from a new save as the first start does.
class ScratchData {
public:
    ScratchData() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "scoop-play-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        Paths::SetPersistentDataPath(dir);
    }
    ~ScratchData() {
        Paths::ResetPersistentDataPath();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

void HeadlessBotPlay(benchmark::State& state, int level) {
    const double seconds = PlaySeconds();
    const auto frames = static_cast<int64_t>(std::llround(seconds * 60.0));
    nlohmann::json summary;
    double wall = 0.0;
    for (auto _ : state) {
        ScratchData data;
        const auto begin = std::chrono::steady_clock::now();
        HeadlessGame game(HeadlessGame::Options{kContent, level, true, 1});
        std::string error;
        if (!game.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game.Run(frames);
        const auto end = std::chrono::steady_clock::now();
        wall += std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        summary = game.Summary();
    }
    state.counters["realtimeX"] = seconds * static_cast<double>(state.iterations()) / wall;
    state.counters["pieces"] = summary.value("piecesCollected", 0);
    state.counters["stars"] = summary.value("stars", 0);
}

void LevelOpen(benchmark::State& state, int level) {
    for (auto _ : state) {
        ScratchData data;
        const auto begin = std::chrono::steady_clock::now();
        HeadlessGame game(HeadlessGame::Options{kContent, level, false, 1});
        std::string error;
        if (!game.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game.Run(1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}

}  // namespace
}  // namespace scoop

int main(int argc, char** argv) {
    using namespace scoop;
    Debug::SetEchoToStderr(false);
    const int sink = Debug::AddSink([](std::string_view) {});
    nlohmann::json list;
    std::string error;
    if (!SceneLoader::ReadJson(kContent / "scenes.json", list, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int levels = static_cast<int>(list["scenes"].size());
    for (int level = 0; level < levels; ++level) {
        benchmark::RegisterBenchmark(("HeadlessBotPlay/" + std::to_string(level)).c_str(), HeadlessBotPlay, level)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    for (int level = 0; level < levels; ++level) {
        benchmark::RegisterBenchmark(("LevelOpen/" + std::to_string(level)).c_str(), LevelOpen, level)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Debug::RemoveSink(sink);
    return 0;
}
