// The committed sound effects against a fresh render by tools/sfx, so the two cannot drift.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "audio/AudioTestFiles.h"
#include "engine/audio/AudioClip.h"

namespace scoop {
namespace {

const std::filesystem::path kCommitted = std::filesystem::path(SCOOP_SOURCE_DIR) / "content" / "sounds";

// The set makes the comparison independent of the order in which the directory is listed. Other
// file types are ignored, and a missing directory throws.
std::set<std::string> WavNames(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".wav") names.insert(entry.path().stem().string());
    }
    return names;
}

TEST(SoundEffects, CommittedFilesEqualAFreshRender) {
    test::TempDir dir;
    // The paths are quoted so that spaces survive the shell. Only standard output is dropped, so
    // error messages still show.
    std::string command = std::string("\"") + SCOOP_SFXGEN_PATH + "\" --out \"" + dir.Path().string() + "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // Comparing whole sets catches a committed file that is no longer rendered as well as a
    // missing one. It is fatal because the loop expects each name in both folders.
    ASSERT_EQ(WavNames(dir.Path()), WavNames(kCommitted))
        << "regenerate with: sfxgen --out content/sounds";
    for (const auto& name : WavNames(dir.Path())) {
        SCOPED_TRACE(name);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files byte by byte.
        EXPECT_TRUE(test::ReadFile(dir.Path() / (name + ".wav")) == test::ReadFile(kCommitted / (name + ".wav")))
            << "content/sounds/" << name << ".wav differs from sfxgen's output; regenerate it";
    }
}

TEST(SoundEffects, EachGameSoundLoadsAsAShortMonoClip) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"GetTrash", 0.05f, 0.3f},           {"MoneySound", 0.2f, 0.8f},
        {"ChestSound", 0.3f, 1.2f},          {"CompleteLevelSound", 0.8f, 1.3f},
        {"UpdateSound", 0.3f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = kCommitted / (std::string(c.name) + ".wav");
        // At 22050 Hz, 16-bit mono takes 44100 bytes a second, so 61440 bytes hold about 1.39
        // seconds, a little over the longest duration allowed above.
        EXPECT_LT(std::filesystem::file_size(file), 60u * 1024u);
        std::string error;
        auto clip = AudioClip::LoadWav(file, c.name, error);
        ASSERT_TRUE(clip.has_value()) << error;
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_GE(clip->Duration(), c.minSeconds);
        EXPECT_LE(clip->Duration(), c.maxSeconds);

        // Audible, not clipped, and ending at silence so it does not click when it stops.
        int peak = 0;
        // As an int, -32768 has the magnitude 32768, so a sample at either end of the range fails
        // the upper bound below.
        for (std::int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 16000);
        EXPECT_LT(peak, 32767);
        // 64 is about 0.2% of full scale.
        EXPECT_LE(std::abs(static_cast<int>(clip->Samples().back())), 64);
    }
}

}  // namespace
}  // namespace scoop
