// The save file's costs: encoding and decoding the record, the atomic save the game does on
// every change of state, and the plain in-place rewrite it replaced, in the same run.
//
// The file benchmarks also report the median and 99th percentile of single calls (median_us,
// p99_us), since a save that is usually quick but sometimes slow shows as a stutter in play.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "state/GameData.h"
#include "state/SaveCodec.h"
#include "state/SaveSystem.h"

namespace scoop {
namespace {

GameData Played() {
    GameData d;
    d.money = 48213;
    d.level = 14;
    d.localLevel = 14;
    d.speedLevel1 = 17;
    d.capacityLevel1 = 12;
    d.incomeLevel1 = 9;
    d.speedLevel2 = 6;
    d.capacityLevel2 = 5;
    d.incomeLevel2 = 4;
    d.maxReachedLvl = 15;
    d.CurrentTruckID = 1;
    for (int i = 0; i < 15; ++i) d.levelsStars[i] = 1 + i % 3;
    d.isTutorialPasses = true;
    d.remainingMoney = 0;
    d.isClawBuyed = true;
    return d;
}

// A data directory of the benchmark's own, beside the system's temporary files.
class BenchDir {
public:
    BenchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "scoop-bench-XXXXXX").string();
        if (mkdtemp(templ.data())) path = templ;
        Paths::SetPersistentDataPath(path);
    }
    ~BenchDir() {
        Paths::ResetPersistentDataPath();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

double atomicMedianUs = 0;

// Runs op once per iteration and records each call's duration.
template <typename Op>
double TimeCalls(benchmark::State& state, Op op) {
    std::vector<double> us;
    us.reserve(200000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        op();
        const auto end = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const double median = Percentile(us, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = Percentile(us, 0.99);
    return median;
}

void BM_Encode(benchmark::State& state) {
    const GameData d = Played();
    for (auto _ : state) {
        std::vector<uint8_t> bytes = SaveCodec::Encode(d);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
    const std::vector<uint8_t> bytes = SaveCodec::Encode(Played());
    for (auto _ : state) {
        SaveCodec::DecodeResult r = SaveCodec::Decode(bytes);
        benchmark::DoNotOptimize(r.record);
    }
}
BENCHMARK(BM_Decode);

// What the game does on every change: encode, write a temporary file, rename it over the save.
void BM_AtomicSave(benchmark::State& state) {
    BenchDir dir;
    const GameData d = Played();
    atomicMedianUs = TimeCalls(state, [&] {
        if (!SaveSystem::Save(d)) state.SkipWithError("save failed");
    });
}
BENCHMARK(BM_AtomicSave)->UseRealTime();

// The same bytes rewritten in place (truncate, write, close): torn by a crash mid-write.
void BM_InPlaceWrite(benchmark::State& state) {
    BenchDir dir;
    const GameData d = Played();
    const std::string path = SaveSystem::GetPath();
    const double median = TimeCalls(state, [&] {
        const std::vector<uint8_t> bytes = SaveCodec::Encode(d);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            state.SkipWithError("write failed");
        }
        if (fd >= 0) ::close(fd);
    });
    if (median > 0 && atomicMedianUs > 0) state.counters["atomic_over_inplace"] = atomicMedianUs / median;
}
BENCHMARK(BM_InPlaceWrite)->UseRealTime();

// A save followed by the sync done at level end and on going to the background; this is why
// it is not done on every save.
void BM_SaveAndSync(benchmark::State& state) {
    BenchDir dir;
    const GameData d = Played();
    TimeCalls(state, [&] {
        SaveSystem::Save(d);
        SaveSystem::SyncToDisk();
    });
}
BENCHMARK(BM_SaveAndSync)->UseRealTime()->Iterations(200);

}  // namespace
}  // namespace scoop
