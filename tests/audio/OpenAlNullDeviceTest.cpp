// The OpenAL backend on OpenAL Soft's null device: everything but the sound itself.

#include "engine/audio/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace scoop {
namespace {

class OpenAlNullDeviceTest : public ::testing::Test {
protected:
    // OpenAL reads its driver list once per process, at the first device open; ctest sets this
    // already, a direct run of the program may not.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

    std::unique_ptr<OpenAlAudioBackend> Open(int voices) {
        std::string error;
        auto backend = OpenAlAudioBackend::Open(error, voices);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }

    // Long enough to still be playing when the test looks: the null device mixes in real time.
    static AudioClip LongClip(const std::string& name) {
        return AudioClip(name, 1, 8000, std::vector<std::int16_t>(8000 * 30, 0));
    }
};

TEST_F(OpenAlNullDeviceTest, OpensASilentDeviceWithThePoolAsked) {
    auto audio = Open(5);
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->DeviceName().empty());
    EXPECT_EQ(audio->Voices().size(), 5u);
    EXPECT_EQ(audio->PlayingCount(), 0);
}

// Overlapping one-shots take free sources; once all are busy the oldest is reused.
TEST_F(OpenAlNullDeviceTest, TakesFreeSourcesThenReusesTheOldest) {
    auto audio = Open(3);
    ASSERT_NE(audio, nullptr);
    AudioClip a = LongClip("A"), b = LongClip("B"), c = LongClip("C"), d = LongClip("D"), e = LongClip("E");

    auto names = [&] {
        std::vector<std::string> result;
        for (const auto& voice : audio->Voices()) result.push_back(voice.clipName);
        return result;
    };
    audio->PlayOneShot(a, 1.0f, 1.0f);
    audio->PlayOneShot(a, 1.0f, 1.0f);  // the same clip twice overlaps rather than restarts
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "A", ""}));
    audio->PlayOneShot(b, 1.0f, 1.0f);
    EXPECT_EQ(audio->PlayingCount(), 3);
    audio->PlayOneShot(c, 1.0f, 1.0f);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "B"}));
    audio->PlayOneShot(d, 1.0f, 1.0f);
    audio->PlayOneShot(e, 1.0f, 1.0f);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "D", "E"}));
    EXPECT_EQ(audio->PlayingCount(), 3);
}

// A loop keeps its source: one-shots take the others in turn, one source always stays with
// them, and a stopped loop gives its source back.
TEST_F(OpenAlNullDeviceTest, LoopsKeepTheirSourcesAndLeaveOneToTheOneShots) {
    auto audio = Open(3);
    ASSERT_NE(audio, nullptr);
    AudioClip hum = LongClip("Hum"), music = LongClip("Music"), more = LongClip("More"),
              shot = LongClip("Shot");
    const std::uint32_t a = audio->StartLoop(hum, 0.5f, 1.0f);
    const std::uint32_t b = audio->StartLoop(music, 0.2f, 1.0f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio->StartLoop(more, 1.0f, 1.0f), 0u) << "a third loop would leave no source for one-shots";
    for (int i = 0; i < 4; ++i) audio->PlayOneShot(shot, 1.0f, 1.0f);
    int looping = 0;
    for (const auto& v : audio->Voices()) {
        if (v.looping) {
            ++looping;
            EXPECT_TRUE(v.clipName == "Hum" || v.clipName == "Music");
            EXPECT_TRUE(v.playing);
        }
    }
    EXPECT_EQ(looping, 2);

    audio->SetLoop(a, 0.25f, 1.5f);
    audio->SetLoop(a, 0.25f, -1.0f);  // refused with a log line: the loop keeps its last pitch
    for (const auto& v : audio->Voices()) {
        if (v.clipName == "Hum") {
            EXPECT_FLOAT_EQ(v.gain, 0.25f);
            EXPECT_FLOAT_EQ(v.pitch, 1.5f);
        }
    }
    audio->StopLoop(a);
    audio->StopLoop(a);  // a second stop, or an unknown voice, does nothing
    audio->StopLoop(0);
    EXPECT_NE(audio->StartLoop(more, 1.0f, 1.0f), 0u) << "the stopped loop gave its source back";
}

TEST_F(OpenAlNullDeviceTest, AppliesVolumeAndPitchWithinOpenAlLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float volume, pitch;
        bool plays;
        float gain, appliedPitch;
    };
    const Case cases[] = {
        {0.5f, 0.25f, true, 0.5f, 0.25f},
        {2.5f, 1.0f, true, 2.5f, 1.0f},  // above 1 is not clamped to 1
        {100.0f, 1.0f, true, OpenAlAudioBackend::kMaxVolumeScale, 1.0f},
        {inf, 1.0f, true, OpenAlAudioBackend::kMaxVolumeScale, 1.0f},
        {1.0f, 300.0f, true, 1.0f, OpenAlAudioBackend::kMaxPitch},
        {1.0f, 0.0f, false, 0, 0},
        {1.0f, -1.0f, false, 0, 0},
        {1.0f, nan, false, 0, 0},
        {0.0f, 1.0f, false, 0, 0},
        {-0.5f, 1.0f, false, 0, 0},
        {nan, 1.0f, false, 0, 0},
    };
    AudioClip clip = LongClip("Clip");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
        LogCapture log;  // keeps the expected skip messages out of the output
        auto audio = Open(2);
        ASSERT_NE(audio, nullptr);
        audio->PlayOneShot(clip, c.volume, c.pitch);
        auto voices = audio->Voices();
        if (!c.plays) {
            EXPECT_EQ(audio->PlayingCount(), 0);
            EXPECT_EQ(voices[0].clipName, "");
            continue;
        }
        EXPECT_TRUE(voices[0].playing);
        EXPECT_FLOAT_EQ(voices[0].gain, c.gain);
        EXPECT_FLOAT_EQ(voices[0].pitch, c.appliedPitch);
    }
}

TEST_F(OpenAlNullDeviceTest, ReportsAnUnplayablePitchOnce) {
    auto audio = Open(2);
    ASSERT_NE(audio, nullptr);
    AudioClip clip = LongClip("Horn");
    LogCapture log;
    audio->PlayOneShot(clip, 1.0f, 0.0f);
    audio->PlayOneShot(clip, 1.0f, 0.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"Horn\""), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("pitch"), std::string::npos) << log.Lines()[0];
}

// Empty clips have nothing to buffer; they play nothing instead of raising an OpenAL error.
TEST_F(OpenAlNullDeviceTest, AnEmptyClipPlaysNothing) {
    auto audio = Open(2);
    ASSERT_NE(audio, nullptr);
    LogCapture log;
    audio->PlayOneShot(AudioClip("Empty", 1, 22050, {}), 1.0f, 1.0f);
    EXPECT_EQ(audio->PlayingCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// Closing releases everything, so a second backend starts clean: the same (stereo) clip plays
// again, its buffer made anew on the new device, and nothing is reported.
TEST_F(OpenAlNullDeviceTest, ReopeningStartsFromAFreshDevice) {
    AudioClip stereo("Stereo", 2, 8000, std::vector<std::int16_t>(2 * 8000 * 30, 0));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LogCapture log;
        auto audio = Open(2);
        ASSERT_NE(audio, nullptr);
        audio->PlayOneShot(stereo, 1.0f, 1.0f);
        audio->SetMuted(true);
        EXPECT_TRUE(audio->IsMuted());
        EXPECT_EQ(audio->PlayingCount(), 1);
        audio.reset();
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    }
}

}  // namespace
}  // namespace scoop
