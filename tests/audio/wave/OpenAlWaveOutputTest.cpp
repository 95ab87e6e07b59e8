// The OpenAL backend heard through OpenAL Soft's wave writer: what reaches the output file.
//
// The writer mixes in real time, so each capture lasts as long as its sound. The clips are a
// fifth of a second and each capture ends as soon as the sources stop, bounded by a deadline.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenAlAudioBackend.h"

namespace scoop {
namespace {

// Set up by main before any OpenAL call; OpenAL reads the config at its first device open.
std::filesystem::path gOutputFile;

constexpr int kClipRate = 22050;
constexpr double kClipSeconds = 0.2;

AudioClip Tone(const std::string& name, double frequency, double amplitude) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kClipRate * kClipSeconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i) / kClipRate;
        samples[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * t)));
    }
    return AudioClip(name, 1, kClipRate, std::move(samples));
}

struct Capture {
    float peak = 0.0f;     // largest sample magnitude, full scale 1
    double seconds = 0.0;  // from the first to the last sample above a tenth of the peak
    bool finished = false;
};

// Opens a device, lets play start sounds, waits for them to end, closes the device (which
// completes the file) and measures what was written.
Capture Record(const std::function<void(OpenAlAudioBackend&)>& play) {
    Capture capture;
    std::filesystem::remove(gOutputFile);
    {
        std::string error;
        auto audio = OpenAlAudioBackend::Open(error);
        if (!audio) {
            ADD_FAILURE() << error;
            return capture;
        }
        play(*audio);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio->PlayingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        capture.finished = audio->PlayingCount() == 0;
    }
    std::string error;
    auto output = AudioClip::LoadWav(gOutputFile, "output", error);
    if (!output) {
        ADD_FAILURE() << error;
        return capture;
    }
    EXPECT_EQ(output->Channels(), 2);
    const auto& samples = output->Samples();
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    capture.peak = static_cast<float>(peak) / 32767.0f;
    if (peak > 0) {
        std::size_t first = samples.size(), last = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(static_cast<int>(samples[i])) * 10 > peak) {
                first = std::min(first, i);
                last = i;
            }
        }
        auto frames = static_cast<double>(last / 2 - first / 2);
        capture.seconds = frames / output->SampleRate();
    }
    return capture;
}

TEST(OpenAlWaveOutput, ToneReachesTheOutputAtItsLevelAndLength) {
    AudioClip tone = Tone("Tone", 440.0, 0.25);
    Capture heard = Record([&](OpenAlAudioBackend& audio) { audio.PlayOneShot(tone, 1.0f, 1.0f); });
    EXPECT_TRUE(heard.finished);
    // The mono tone is spread over both speakers, so each gets somewhat less than 0.25.
    EXPECT_GT(heard.peak, 0.1f);
    EXPECT_LT(heard.peak, 0.3f);
    EXPECT_NEAR(heard.seconds, kClipSeconds, 0.015);
}

TEST(OpenAlWaveOutput, VolumePitchAndMutingShapeWhatIsHeard) {
    AudioClip tone = Tone("Tone", 440.0, 0.2);
    Capture reference = Record([&](OpenAlAudioBackend& audio) { audio.PlayOneShot(tone, 1.0f, 1.0f); });
    ASSERT_GT(reference.peak, 0.05f);

    struct Case {
        const char* what;
        float volume, pitch;
        bool muted;
        float peakRatio;  // against the reference
        double seconds;   // 0 when silent
    };
    const Case cases[] = {
        {"half volume", 0.5f, 1.0f, false, 0.5f, kClipSeconds},
        {"double volume is not clamped to 1", 2.0f, 1.0f, false, 2.0f, kClipSeconds},
        {"double pitch plays twice as fast", 1.0f, 2.0f, false, 1.0f, kClipSeconds / 2},
        {"zero volume", 0.0f, 1.0f, false, 0.0f, 0.0},
        {"muted", 1.0f, 1.0f, true, 0.0f, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Capture heard = Record([&](OpenAlAudioBackend& audio) {
            audio.SetMuted(c.muted);
            audio.PlayOneShot(tone, c.volume, c.pitch);
        });
        EXPECT_TRUE(heard.finished);
        if (c.peakRatio == 0.0f) {
            EXPECT_EQ(heard.peak, 0.0f);
            continue;
        }
        EXPECT_NEAR(heard.peak / reference.peak, c.peakRatio, 0.1f * c.peakRatio);
        EXPECT_NEAR(heard.seconds, c.seconds, 0.015);
    }
}

// A loop goes round until it is stopped: the capture lasts as long as the loop was let play,
// several times its clip.
TEST(OpenAlWaveOutput, ALoopPlaysRoundUntilStopped) {
    AudioClip tone = Tone("Tone", 440.0, 0.25);
    Capture heard = Record([&](OpenAlAudioBackend& audio) {
        const std::uint32_t voice = audio.StartLoop(tone, 1.0f, 1.0f);
        ASSERT_NE(voice, 0u);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
        while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
        audio.StopLoop(voice);
    });
    EXPECT_TRUE(heard.finished);
    EXPECT_GT(heard.peak, 0.1f);
    EXPECT_GT(heard.seconds, 3 * kClipSeconds);
}

// Two one-shots of one clip must sound together, not the second cutting off the first. A slow
// swell is used so that the two sum to about twice the level even if they start a mixing
// period apart.
TEST(OpenAlWaveOutput, OverlappingOneShotsAddUp) {
    std::vector<std::int16_t> swell(static_cast<std::size_t>(kClipRate * kClipSeconds));
    for (std::size_t i = 0; i < swell.size(); ++i) {
        double x = static_cast<double>(i) / static_cast<double>(swell.size());
        swell[i] = static_cast<std::int16_t>(std::lround(0.2 * 32767.0 * std::sin(M_PI * x)));
    }
    AudioClip clip("Swell", 1, kClipRate, swell);
    Capture once = Record([&](OpenAlAudioBackend& audio) { audio.PlayOneShot(clip, 1.0f, 1.0f); });
    Capture twice = Record([&](OpenAlAudioBackend& audio) {
        audio.PlayOneShot(clip, 1.0f, 1.0f);
        audio.PlayOneShot(clip, 1.0f, 1.0f);
    });
    ASSERT_GT(once.peak, 0.05f);
    EXPECT_NEAR(twice.peak / once.peak, 2.0f, 0.15f);
}

}  // namespace
}  // namespace scoop

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);

    // A folder per process: ctest runs each test as its own process, possibly in parallel.
    auto dir = std::filesystem::temp_directory_path() / ("scoop-wave-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    scoop::gOutputFile = dir / "output.wav";
    auto config = dir / "alsoft.conf";
    {
        std::ofstream out(config);
        out << "[general]\ndrivers = wave\n[wave]\nfile = " << scoop::gOutputFile.string() << "\n";
    }
    // The environment's driver list would win over the config's (ctest sets null for all tests).
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", config.string().c_str(), 1);

    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}
