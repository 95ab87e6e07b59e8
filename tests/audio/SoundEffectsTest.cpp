// The committed sound effects against a fresh render by tools/sfx, so the two cannot drift.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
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

TEST(SoundEffects, EachSoundLoadsAsAMonoClipOfItsLength) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
        int rate = 22050;
    };
    const Case cases[] = {
        {"GetTrash", 0.05f, 0.3f},     {"MoneySound", 0.2f, 0.8f},
        {"ChestSound", 0.3f, 1.2f},    {"CompleteLevelSound", 0.8f, 1.3f},
        {"UpdateSound", 0.3f, 1.0f},   {"Coin", 0.05f, 0.25f},
        {"ButtonTap", 0.03f, 0.15f},   {"PanelOpen", 0.1f, 0.4f},
        {"PanelClose", 0.1f, 0.4f},    {"Refuse", 0.15f, 0.5f},
        {"UnloadCrunch", 0.2f, 0.6f},  {"LevelFanfare", 1.2f, 2.5f},
        {"StarChime", 0.3f, 1.0f},     {"EngineHum", 0.5f, 2.0f},
        {"Music", 8.0f, 24.0f, 11025},
    };
    EXPECT_EQ(std::size(cases), WavNames(kCommitted).size()) << "a sound without its case here";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = kCommitted / (std::string(c.name) + ".wav");
        // The music is by far the largest; the browser downloads all of them.
        EXPECT_LT(std::filesystem::file_size(file), (std::string(c.name) == "Music" ? 480u : 100u) * 1024u);
        std::string error;
        auto clip = AudioClip::LoadWav(file, c.name, error);
        ASSERT_TRUE(clip.has_value()) << error;
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_GE(clip->Duration(), c.minSeconds);
        EXPECT_LE(clip->Duration(), c.maxSeconds);

        // Audible and not clipped.
        int peak = 0, steepest = 0;
        const auto& s = clip->Samples();
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            if (i > 0) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_GT(peak, 16000);
        EXPECT_LT(peak, 32767);
        if (std::string(c.name) == "EngineHum" || std::string(c.name) == "Music") {
            // A loop runs from its end into its start with no step steeper than within it: no click.
            EXPECT_LE(std::abs(s.front() - s.back()), steepest);
        } else {
            // A one-shot ends at silence, so it does not click when it stops.
            EXPECT_LE(std::abs(static_cast<int>(s.back())), 64);
        }
    }
}

}  // namespace
}  // namespace scoop
