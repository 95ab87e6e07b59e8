#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "replay/Recording.h"
#include "state/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
namespace scoop::fuzz {
int NavMeshOne(const uint8_t* data, size_t size);
}
namespace scoop::test {
int CheckReplayReader(const uint8_t* data, size_t size);
}

namespace scoop {
namespace {

namespace fs = std::filesystem;

// The fuzz target aborts on a broken round trip; replaying the seeds here keeps that check in
// the ordinary sanitizer build too, and keeps the corpus holding both kinds of input.
TEST(SaveSeedCorpus, EverySeedPassesTheFuzzTargetsChecks) {
    const fs::path corpus = fs::path(SCOOP_SOURCE_DIR) / "tests/fuzz/corpus/save";
    bool sawAccepted = false;
    bool sawRefused = false;
    bool sawUnreachable = false;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
        const SaveCodec::DecodeResult r = SaveCodec::Decode(bytes);
        (r.record ? sawAccepted : sawRefused) = true;
        sawUnreachable = sawUnreachable || (r.record && !r.unreachable.empty());
    }
    EXPECT_TRUE(sawAccepted) << "the corpus needs valid files to mutate";
    EXPECT_TRUE(sawRefused) << "the corpus needs damaged files";
    EXPECT_TRUE(sawUnreachable) << "the corpus needs records that decode but play cannot produce";
}

// The mesh target over every shipped mesh and each cut in half, under the project's own compiler
// and sanitizers: the shipped ones are read, walked on and found sound.
TEST(NavMeshSeedCorpus, EveryShippedMeshPassesTheFuzzTargetsChecks) {
    int meshes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SCOOP_SOURCE_DIR) / "content/scenes")) {
        if (entry.path().extension() != ".navmesh") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(fuzz::NavMeshOne(bytes.data(), bytes.size()), 0);
        bytes.resize(bytes.size() / 2);
        EXPECT_EQ(fuzz::NavMeshOne(bytes.data(), bytes.size()), 0);
        ++meshes;
    }
    EXPECT_EQ(meshes, 24);
}

// The same for the replay reader's target and seeds.
TEST(ReplaySeedCorpus, EverySeedPassesTheFuzzTargetsChecks) {
    const fs::path corpus = fs::path(SCOOP_SOURCE_DIR) / "tests/fuzz/corpus/replay";
    int accepted = 0;
    int refused = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        EXPECT_EQ(test::CheckReplayReader(bytes.data(), bytes.size()), 0);
        Recording rec;
        std::string error;
        (ReplayFile::Decode(bytes, rec, error) == ReplayFile::Refusal::None ? accepted : refused) += 1;
    }
    EXPECT_GE(accepted, 1) << "the corpus needs valid files to mutate";
    EXPECT_GE(refused, 1) << "the corpus needs damaged files";
}

}  // namespace
}  // namespace scoop
