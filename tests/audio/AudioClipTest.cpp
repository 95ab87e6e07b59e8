/*
 * Feeds WAV images built in memory to AudioClip::ParseWav and checks either the decoded samples or
 * the refusal message. The table-driven tests start from a WavLayout, let BuildWav turn it into
 * bytes, and run one shared loop of checks over every row. Truncation, loading from disk and the
 * identity of copied and moved clips have tests of their own. The tests share no state, so they
 * can run in any order.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioTestFiles.h"

namespace scoop {
namespace {

using test::BuildWav;
using test::Float32Bytes;
using test::Pcm16Bytes;
using test::WavLayout;

// One layout that must parse. The expected values are 16-bit and interleaved by channel, whatever
// the sample format of the input.
struct ValidCase {
    const char* what;
    WavLayout layout;
    int channels;
    std::vector<std::int16_t> expected;
};

// Sets just the format tag (1 is integer PCM, 3 is IEEE float), channels, bits and data. The other
// fields keep WavLayout's defaults, so a test needing an extensible header or an extra chunk sets
// that flag afterwards.
WavLayout Layout(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits, std::vector<std::uint8_t> data) {
    WavLayout layout;
    layout.tag = tag;
    layout.channels = channels;
    layout.bits = bits;
    layout.data = std::move(data);
    return layout;
}

TEST(AudioClipWav, ReadsEachSupportedLayout) {
    WavLayout extensibleFloat = Layout(3, 2, 32, Float32Bytes({0.25f, -0.25f}));
    extensibleFloat.extensible = true;
    WavLayout extensiblePcm = Layout(1, 1, 16, Pcm16Bytes({7, -7}));
    extensiblePcm.extensible = true;
    WavLayout padded = Layout(1, 1, 16, Pcm16Bytes({5, 6}));
    padded.oddChunkFirst = true;
    WavLayout partialFrame = Layout(1, 1, 16, Pcm16Bytes({1, 2}));
    // Five data bytes at two bytes a frame make two whole frames and one stray byte, which must
    // not become a third sample.
    partialFrame.data.push_back(0x7F);

    // Float samples are scaled by 32767 and rounded: 0.25 gives 8191.75 and so 8192, 0.5 gives
    // 16384. Clamping comes before scaling, so -2.0 ends at -32767, while 16-bit input keeps
    // -32768 unchanged.
    const ValidCase cases[] = {
        {"16-bit mono", Layout(1, 1, 16, Pcm16Bytes({0, 1000, -1000, 32767, -32768})), 1,
         {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo", Layout(1, 2, 16, Pcm16Bytes({1, -1, 2, -2})), 2, {1, -1, 2, -2}},
        {"float mono, out-of-range values clamped",
         Layout(3, 1, 32, Float32Bytes({0.0f, 0.5f, -0.5f, 1.5f, -2.0f})), 1, {0, 16384, -16384, 32767, -32767}},
        {"extensible float stereo (what OpenAL's wave writer makes)", extensibleFloat, 2, {8192, -8192}},
        {"extensible 16-bit", extensiblePcm, 1, {7, -7}},
        {"odd-sized chunk before fmt", padded, 1, {5, 6}},
        {"trailing partial frame dropped", partialFrame, 1, {1, 2}},
        {"no samples", Layout(1, 1, 16, {}), 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::ParseWav(BuildWav(c.layout), "Clip", "mem.wav", error);
        // Stops the whole test on a failed parse, because the checks below dereference the
        // optional.
        ASSERT_TRUE(clip.has_value()) << error;
        EXPECT_EQ(clip->Name(), "Clip");
        EXPECT_EQ(clip->Channels(), c.channels);
        // No row sets a rate, so this is the default that WavLayout carries.
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Samples(), c.expected);
        // A frame holds one sample per channel: the four stereo samples {1, -1, 2, -2} are two
        // frames.
        EXPECT_EQ(clip->FrameCount(), c.expected.size() / static_cast<std::size_t>(c.channels));
    }
}

// Bytes that must be refused, with a fragment that the error text has to contain.
struct BrokenCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

// Starts from a valid mono 16-bit layout of four samples and applies one change, so a refusal can
// be put down to that change. The parameter is a plain function pointer, so the lambdas passed in
// cannot capture anything.
std::vector<std::uint8_t> WithLayout(void (*change)(WavLayout&)) {
    WavLayout layout = Layout(1, 1, 16, Pcm16Bytes({1, 2, 3, 4}));
    change(layout);
    return BuildWav(layout);
}

TEST(AudioClipWav, RefusesBrokenFilesWithAMessageNamingThem) {
    std::vector<std::uint8_t> good = WithLayout([](WavLayout&) {});
    std::vector<std::uint8_t> rifx = good;
    rifx[3] = 'X';
    std::vector<std::uint8_t> avi = good;
    // Offset 8 follows the 4-byte RIFF id and the 4-byte size, and holds the form type, normally
    // "WAVE".
    std::memcpy(avi.data() + 8, "AVI ", 4);
    // The data chunk still declares 8 bytes but only 5 remain.
    std::vector<std::uint8_t> dataCut(good.begin(), good.end() - 3);

    const BrokenCase cases[] = {
        {"empty file", {}, "not a WAV file"},
        {"big-endian RIFX", rifx, "not a WAV file"},
        {"RIFF of another kind", avi, "not a WAV file"},
        {"data cut short", dataCut, "data chunk is truncated"},
        {"no fmt chunk", WithLayout([](WavLayout& s) { s.withFmt = false; }), "no fmt chunk"},
        {"no data chunk", WithLayout([](WavLayout& s) { s.withData = false; }), "no data chunk"},
        {"fmt chunk too short", WithLayout([](WavLayout& s) { s.fmtSize = 10; }), "fmt chunk is too short"},
        {"8-bit samples", WithLayout([](WavLayout& s) { s.bits = 8; }), "unsupported sample format"},
        {"ADPCM", WithLayout([](WavLayout& s) { s.tag = 2; }), "unsupported sample format"},
        {"24-bit extensible", WithLayout([](WavLayout& s) { s.extensible = true; s.bits = 24; }),
         "unsupported sample format"},
        {"unknown extensible GUID", WithLayout([](WavLayout& s) { s.extensible = true; s.badSubFormat = true; }),
         "sub-format"},
        {"three channels", WithLayout([](WavLayout& s) { s.channels = 3; }), "3 channels"},
        {"no channels", WithLayout([](WavLayout& s) { s.channels = 0; }), "0 channels"},
        {"zero sample rate", WithLayout([](WavLayout& s) { s.sampleRate = 0; }), "invalid sample rate"},
        {"absurd sample rate", WithLayout([](WavLayout& s) { s.sampleRate = 0xFFFFFFFFu; }), "invalid sample rate"},
        {"block align disagrees", WithLayout([](WavLayout& s) { s.blockAlign = 3; }), "block align"},
        {"block align zero", WithLayout([](WavLayout& s) { s.blockAlign = 0; }), "block align"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::ParseWav(c.bytes, "Clip", "sounds/Clip.wav", error);
        EXPECT_FALSE(clip.has_value());
        // Searching backwards from position 0 can match only at the start, so this asks that the
        // message begin with the source name.
        EXPECT_EQ(error.rfind("sounds/Clip.wav: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Cutting a file anywhere must give an error, never a read past the end (ASan watches).
TEST(AudioClipWav, EveryTruncationOfAValidFileIsRefused) {
    // Extensible header and odd-sized chunk together give the cuts more boundaries to fall on:
    // inside the extra chunk, the longer fmt chunk and the data.
    WavLayout layout = Layout(3, 2, 32, Float32Bytes({0.1f, 0.2f, 0.3f, 0.4f}));
    layout.extensible = true;
    layout.oddChunkFirst = true;
    std::vector<std::uint8_t> full = BuildWav(layout);
    for (std::size_t length = 0; length < full.size(); ++length) {
        // A new vector of just this length puts the end of the allocation at the cut. Passing a
        // shorter view of the full buffer would hide an overrun from ASan.
        std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        std::string error;
        EXPECT_FALSE(AudioClip::ParseWav(cut, "Clip", "cut.wav", error).has_value()) << "length " << length;
        EXPECT_FALSE(error.empty());
    }
    // The uncut file must still parse; otherwise a parser that refused everything would pass the
    // loop above.
    std::string error;
    EXPECT_TRUE(AudioClip::ParseWav(full, "Clip", "full.wav", error).has_value()) << error;
}

TEST(AudioClipWav, LoadsAFileFromDiskAndNamesAMissingOne) {
    test::TempDir dir;
    auto file = dir.Path() / "Tone.wav";
    test::WriteFile(file, BuildWav(Layout(1, 1, 16, Pcm16Bytes({100, 200, 300}))));

    std::string error;
    auto clip = AudioClip::LoadWav(file, "Tone", error);
    ASSERT_TRUE(clip.has_value()) << error;
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{100, 200, 300}));
    EXPECT_FLOAT_EQ(clip->Duration(), 3.0f / 22050.0f);

    auto missing = dir.Path() / "Nothing.wav";
    EXPECT_FALSE(AudioClip::LoadWav(missing, "Nothing", error).has_value());
    EXPECT_EQ(error, missing.string() + ": cannot be read (missing)");

    // A folder is not a sound either; the message names the path and what is there.
    EXPECT_FALSE(AudioClip::LoadWav(dir.Path(), "Folder", error).has_value());
    // The string still held the previous failure's text, so exact equality also shows that a
    // failed load replaces the message and does not append to it.
    EXPECT_EQ(error, dir.Path().string() + ": cannot be read (a folder, not a file)");
}

// Backends cache buffers by Id(): a copy must not alias its original, a move must keep it.
TEST(AudioClipIdentity, CopiesAreNewClipsMovesKeepTheirIdentity) {
    AudioClip original("A", 1, 22050, {1, 2, 3});
    AudioClip copy = original;
    EXPECT_NE(copy.Id(), original.Id());
    EXPECT_EQ(copy.Samples(), original.Samples());

    // Read before the move, since the original gives up this id when it is moved from.
    std::uint64_t id = original.Id();
    AudioClip moved = std::move(original);
    EXPECT_EQ(moved.Id(), id);
    EXPECT_NE(original.Id(), id);  // NOLINT(bugprone-use-after-move): the moved-from state is defined
    EXPECT_EQ(original.FrameCount(), 0u);

    // Assignment over an existing clip must not take the source's id either, or two live clips
    // would share one cached buffer.
    copy = moved;
    EXPECT_NE(copy.Id(), moved.Id());
}

}  // namespace
}  // namespace scoop
