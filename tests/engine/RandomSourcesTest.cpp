// The seed of a run must reach every random draw of the game, so the same seed plays the same
// game: game and engine code draw only through Random. (The renderer's particles, which never
// touch the game, keep a generator of their own.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(RandomSources, GameCodeDrawsOnlyThroughTheSeededGenerator) {
    const fs::path root = SCOOP_SOURCE_DIR;
    const char* const folders[] = {"engine",   "state",   "driving", "collection", "recycling",
                                   "upgrades", "levels",  "chests",  "tutorial",   "townsfolk",
                                   "feedback", "effects", "sdk",     "bot",        "app"};
    const char* const forbidden[] = {"std::random_device", "std::mt19937", "std::default_random_engine",
                                     "std::minstd_rand", "std::rand(", " rand(", "srand(", "time(nullptr)",
                                     "time(NULL)", "arc4random"};
    const fs::path allowed[] = {root / "engine/core/Random.cpp", root / "engine/core/Random.h",
                                root / "app/ParticleField.cpp", root / "app/ParticleField.h"};
    std::vector<std::string> found;
    int scanned = 0;
    for (const char* folder : folders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& p = entry.path();
            if (p.extension() != ".cpp" && p.extension() != ".h") continue;
            bool skip = false;
            for (const fs::path& a : allowed) skip = skip || p == a;
            if (skip) continue;
            ++scanned;
            std::ifstream in(p);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (const char* f : forbidden) {
                if (text.find(f) != std::string::npos) found.push_back(p.lexically_relative(root).string() + ": " + f);
            }
        }
    }
    EXPECT_GT(scanned, 100);
    EXPECT_TRUE(found.empty()) << [&] {
        std::string all;
        for (const auto& f : found) all += f + "\n";
        return all;
    }();
}

// Presentation never takes a number from the game's stream: a pop or a sound drawing one would
// change every draw after it, and with them the bot's game and its save.
TEST(RandomSources, TheEffectsDrawNothingFromTheGamesStream) {
    const fs::path dir = fs::path(SCOOP_SOURCE_DIR) / "effects";
    int scanned = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ++scanned;
        EXPECT_EQ(text.find("Random"), std::string::npos) << entry.path().filename().string();
    }
    EXPECT_GT(scanned, 10);
}

}  // namespace
