// The replay file: what is written reads back the same, and anything else is refused with a
// reason, never half read.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "replay/ByteIo.h"
#include "replay/Recording.h"
#include "replay/ReplayFrame.h"

namespace scoop {
namespace {

// One frame of every kind the loops produce.
std::vector<ReplayFrame> SampleFrames() {
    // Each frame sets some fields and leaves the rest at their defaults, so the codec meets fields
    // both present and left out. Frame 0 has to stay first and keep its screen and insets, because
    // the damage cases further down change bytes at fixed offsets inside it.
    std::vector<ReplayFrame> frames(6);
    frames[0].screen = std::make_pair(540, 960);
    frames[0].insets = ScreenInsets{141.0f, 0.0f, 102.0f, 0.5f};
    frames[0].stepped = true;
    frames[0].pointers = {{PointerInput::Kind::Down, 1, {270.5f, 200.25f}},
                          {PointerInput::Kind::Move, 1, {300.0f, 250.0f}}};
    frames[0].digest = 0xdeadbeef;
    // Frame 2 repeats this time, so the sample holds both a frame time that changes and one that
    // stays the same as in the frame before.
    frames[1].frameTime = 0.0213f;
    frames[1].stepped = true;
    frames[1].digest = 7;
    SdkClose tap;
    tap.screen = SdkScreen::Interstitial;
    frames[2].closes = {tap};
    frames[2].frameTime = 0.0213f;
    SdkClose video;
    video.screen = SdkScreen::RewardedVideo;
    video.phase = SdkClose::Phase::InTick;
    video.watchedToEnd = true;
    frames[3].closes = {video};
    frames[3].stepped = true;
    // A negative id and a position far off the screen have to survive too, so ids cannot be
    // treated as unsigned and coordinates cannot be clamped.
    frames[3].pointers = {{PointerInput::Kind::Up, -1, {-3.0f, 1e5f}}};
    SdkClose settings;
    settings.screen = SdkScreen::Settings;
    settings.phase = SdkClose::Phase::AfterTick;
    settings.chosen.personalisedAds = true;
    settings.chosen.analytics = false;
    frames[4].closes = {settings};
    frames[4].background = true;
    frames[5].background = false;
    frames[5].frameTime = 1.0f / 60.0f;
    frames[5].stepped = true;
    frames[5].keys = 1u | (1u << 9);  // Space held, pressed in this step
    frames[5].digest = 42;
    return frames;
}

Recording SampleRecording() {
    Recording rec;
    rec.header.build = "test build";
    // All eight bytes differ, so a byte dropped or swapped on the way shows up in the comparison.
    rec.header.contentHash = 0x0123456789abcdefull;
    // This is 2^32 - 1, the largest value 32 unsigned bits hold; read as a signed 32-bit number it
    // would come back as -1.
    rec.header.seed = 4294967295ull;
    rec.header.level = 23;
    rec.header.startScreen = true;
    rec.header.sdkClockAfterFrame = true;
    rec.header.screenWidth = 1170;
    rec.header.screenHeight = 2532;
    rec.header.insets = ScreenInsets{141.0f, 0.0f, 102.0f, 0.0f};
    rec.header.saveFaults = "fail-write=3";
    rec.files = {{"data.qnd", {1, 2, 3}}, {"sdk-consent.json", {}}};
    // Write takes the running frame time by reference, so one variable is carried through the
    // frames in order. Whoever reads them back has to start from the same kFirstFrameTime and keep
    // the same order.
    float time = FrameCodec::kFirstFrameTime;
    ByteWriter w(rec.frames);
    for (const ReplayFrame& f : SampleFrames()) FrameCodec::Write(w, f, time);
    // The count is stored beside the encoded bytes and is not derived from them, so it must be
    // changed together with SampleFrames.
    rec.frameCount = 6;
    rec.ending = Recording::Ending{"{\"money\":3}", std::vector<uint8_t>{9, 9}};
    return rec;
}

// The size check comes first so that b.pointers[i] stays in range. Floats are compared with plain
// equality, which leaves the codec no room to round: 0.0213f must come back as 0.0213f.
bool SameFrame(const ReplayFrame& a, const ReplayFrame& b) {
    if (a.pointers.size() != b.pointers.size()) return false;
    for (size_t i = 0; i < a.pointers.size(); ++i) {
        const PointerInput& p = a.pointers[i];
        const PointerInput& q = b.pointers[i];
        if (p.kind != q.kind || p.pointerId != q.pointerId || p.position != q.position) return false;
    }
    return a.background == b.background && a.screen == b.screen && a.insets == b.insets &&
           a.frameTime == b.frameTime && a.closes == b.closes && a.stepped == b.stepped && a.keys == b.keys &&
           a.digest == b.digest;
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
    const Recording rec = SampleRecording();
    const std::vector<uint8_t> bytes = ReplayFile::Encode(rec);
    Recording back;
    std::string error;
    ASSERT_EQ(ReplayFile::Decode(bytes, back, error), ReplayFile::Refusal::None) << error;
    EXPECT_EQ(back.header.build, "test build");
    EXPECT_EQ(back.header.contentHash, rec.header.contentHash);
    EXPECT_EQ(back.header.seed, rec.header.seed);
    EXPECT_EQ(back.header.level, 23);
    EXPECT_TRUE(back.header.startScreen);
    EXPECT_TRUE(back.header.sdkClockAfterFrame);
    EXPECT_EQ(back.header.screenWidth, 1170);
    EXPECT_EQ(back.header.screenHeight, 2532);
    EXPECT_EQ(back.header.insets, (ScreenInsets{141.0f, 0.0f, 102.0f, 0.0f}));
    EXPECT_EQ(back.header.saveFaults, "fail-write=3");
    ASSERT_EQ(back.files.size(), 2u);
    EXPECT_EQ(back.files[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(back.files[1].name, "sdk-consent.json");
    // Both the ending and the save inside it may be absent, so this stops the test before the
    // lines below dereference them.
    ASSERT_TRUE(back.ending && back.ending->save);
    EXPECT_EQ(back.ending->summary, "{\"money\":3}");
    EXPECT_EQ(*back.ending->save, (std::vector<uint8_t>{9, 9}));

    ASSERT_EQ(back.frameCount, 6);
    // A decoded recording still holds its frames as encoded bytes, so they are read one by one
    // here with the same codec that wrote them.
    ByteReader r(back.frames.data(), back.frames.size());
    float time = FrameCodec::kFirstFrameTime;
    for (const ReplayFrame& want : SampleFrames()) {
        ReplayFrame got;
        ASSERT_TRUE(FrameCodec::Read(r, got, time));
        EXPECT_TRUE(SameFrame(got, want));
    }
    EXPECT_TRUE(r.AtEnd());
    // Encoding the decoded recording again catches what the checks above do not name, such as the
    // first file's name or the second file's empty content.
    EXPECT_EQ(ReplayFile::Encode(back), bytes);
}

// The ending itself stays and only its save goes, so a recording that ended without a save must
// remain distinct from one with no ending at all.
TEST(ReplayFile, ARecordingOfTheSavedSceneWithoutStartFilesReadsBack) {
    Recording rec = SampleRecording();
    rec.header.level.reset();
    rec.files.clear();
    rec.ending->save.reset();
    Recording back;
    std::string error;
    ASSERT_EQ(ReplayFile::Decode(ReplayFile::Encode(rec), back, error), ReplayFile::Refusal::None) << error;
    EXPECT_FALSE(back.header.level);
    EXPECT_TRUE(back.files.empty());
    EXPECT_FALSE(back.ending->save);
}

// Tries each proper prefix, from no bytes up to all but the last one. Some cuts fall exactly
// between two parts and leave only whole parts behind, so the decoder cannot take running out of
// bytes for a proper end.
TEST(ReplayFile, EveryCutShortFileIsRefused) {
    const std::vector<uint8_t> bytes = ReplayFile::Encode(SampleRecording());
    for (size_t n = 0; n < bytes.size(); ++n) {
        Recording rec;
        std::string error;
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(ReplayFile::Decode(cut, rec, error), ReplayFile::Refusal::None) << "cut at " << n;
        EXPECT_FALSE(error.empty());
    }
}

// Where each part of the sample file begins, to spoil it there.
size_t PartOffset(const std::vector<uint8_t>& bytes, const char* tag) {
    // Parts begin at byte 10. Each has a four-byte tag, a four-byte body length and the body, so a
    // body of 5 bytes moves i on by 13. The length is copied as it lies in the file, so the
    // machine must share the file's byte order.
    for (size_t i = 10; i + 8 <= bytes.size();) {
        if (std::memcmp(&bytes[i], tag, 4) == 0) return i;
        uint32_t n = 0;
        std::memcpy(&n, &bytes[i + 4], 4);
        i += 8 + n;
    }
    // No part can begin at 0, so this value means the tag was not found.
    return 0;
}

TEST(ReplayFile, DamageIsRefusedWithWhatIsWrong) {
    using Spoil = std::function<void(std::vector<uint8_t>&)>;
    const std::vector<uint8_t> good = ReplayFile::Encode(SampleRecording());
    // The tag and length take 8 bytes and a count of 6 fits in one varint byte. So this is the
    // flags byte of frame 0, and the byte before it is the count.
    const size_t frames = PartOffset(good, "FRMS") + 8 + 1;  // past the frame count
    // Each spoil function gets a fresh copy of the good bytes, so an offset looked up in the good
    // file also fits the copy as long as it is used before any bytes are inserted or removed.
    struct Case {
        const char* name;
        Spoil spoil;
        ReplayFile::Refusal refusal;
        const char* says;
    } cases[] = {
        {"another file", [](auto& b) { b[0] = 'X'; }, ReplayFile::Refusal::NotAReplay, "not a replay file"},
        {"empty", [](auto& b) { b.clear(); }, ReplayFile::Refusal::NotAReplay, "not a replay file"},
        {"a later format", [](auto& b) { b[8] = 2; }, ReplayFile::Refusal::OtherVersion, "format version 2"},
        {"an unknown part", [&](auto& b) { std::memcpy(&b[PartOffset(good, "DONE")], "XTRA", 4); },
         ReplayFile::Refusal::Damaged, "unknown part"},
        {"a part longer than the file", [&](auto& b) { b[PartOffset(good, "DONE") + 7] = 0x7f; },
         ReplayFile::Refusal::Damaged, "cut short"},
        {"bytes after the end",
         [](auto& b) {
             // This is a well-formed part with an empty body, so it has to be refused for its
             // place after the end and not for its shape.
             const uint8_t emptyHeader[8] = {'H', 'E', 'A', 'D', 0, 0, 0, 0};
             b.insert(b.end(), std::begin(emptyHeader), std::end(emptyHeader));
         },
         ReplayFile::Refusal::Damaged, "follows its end"},
        {"a screen of no size", [&](auto& b) { b[frames + 1] = 0; }, ReplayFile::Refusal::Damaged,
         "frame 0 of 6"},
        {"covered edges that are not a number",
         [&](auto& b) {
             // 540 and 960 each need two varint bytes, so after one flags byte the insets begin at
             // 1 + 2 + 2 = 5. Four bytes of 0xff form a float that is not a number.
             std::memset(&b[frames + 5], 0xff, 4);
         },  // past the flags and the screen's two varints
         ReplayFile::Refusal::Damaged, "frame 0 of 6"},
        {"the frame count too high", [&](auto& b) { b[frames - 1] = 7; }, ReplayFile::Refusal::Damaged,
         "frame 6 of 7"},
        {"a start file named like a path", [&](auto& b) { b[PartOffset(good, "FILE") + 9] = '/'; },
         ReplayFile::Refusal::Damaged, "plain name"},
        {"frames before the header", [&](auto& b) { std::memcpy(&b[10], "FRMS", 4); },
         ReplayFile::Refusal::Damaged, "begin with its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        Recording rec;
        std::string error;
        EXPECT_EQ(ReplayFile::Decode(bytes, rec, error), c.refusal);
        // Only a piece of the message is matched. Frames are numbered from 0 in it, so a count of
        // 7 over six frames fails at "frame 6 of 7".
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(FrameCodec, RefusesValuesNoLoopProduces) {
    // Offsets follow the layout of a single frame, with the flags in byte 0. A changed time fills
    // bytes 1 to 4; 0.5f ends in 0x3f, so setting the top bit of byte 4 gives -0.5. With no
    // changed time the next field starts at byte 1, as the pointer count does, and the first
    // pointer's kind is byte 2.
    struct Case {
        const char* name;
        std::function<void(ReplayFrame&)> make;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"a frame time that is not a number", [](ReplayFrame& f) { f.frameTime = 0.5f; },
         [](auto& b) { std::memset(&b[1], 0xff, 4); }},
        {"a negative frame time", [](ReplayFrame& f) { f.frameTime = 0.5f; }, [](auto& b) { b[4] |= 0x80; }},
        {"a pointer kind past up",
         [](ReplayFrame& f) {
             f.stepped = true;
             f.pointers = {{PointerInput::Kind::Down, 1, {1.0f, 1.0f}}};
         },
         [](auto& b) { b[2] = 3; }},
        {"pointers without a step",
         [](ReplayFrame& f) {
             // The frame is written as a valid step, then flag bit 4 is cleared while the
             // pointer's bytes stay behind.
             f.stepped = true;
             f.pointers = {{PointerInput::Kind::Down, 1, {1.0f, 1.0f}}};
         },
         [](auto& b) { b[0] &= static_cast<uint8_t>(~(1 << 4)); }},
        {"keys without a step",
         [](ReplayFrame& f) {
             f.stepped = true;
             f.keys = 1;
         },
         [](auto& b) { b[0] &= static_cast<uint8_t>(~(1 << 4)); }},
        {"a key past the last",
         [](ReplayFrame& f) {
             f.stepped = true;
             f.keys = 1;
         },
         [](auto& b) {
             // Keys are a varint with seven bits to a byte, lowest group first. The bytes 0x80
             // 0x80 0x80 0x40 put 0x40 at shift 21, which is bit 27 alone, or 134217728.
             b[1] = 0x80;
             b.insert(b.begin() + 2, {0x80, 0x80, 0x40});
         }},
        {"a video outcome on a card",
         [](ReplayFrame& f) {
             // Byte 1 then counts the closes and byte 2 describes the first, where bit 4 marks the
             // video outcome.
             f.closes.resize(1);
             f.closes[0].screen = SdkScreen::Interstitial;
         },
         [](auto& b) { b[2] |= 1 << 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayFrame frame;
        c.make(frame);
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        float time = FrameCodec::kFirstFrameTime;
        FrameCodec::Write(w, frame, time);
        // The reader must start from the time the writer started from, and Write may have moved
        // the variable on to this frame's time.
        time = FrameCodec::kFirstFrameTime;
        {
            ByteReader r(bytes.data(), bytes.size());
            ReplayFrame back;
            ASSERT_TRUE(FrameCodec::Read(r, back, time)) << "the frame as written reads";
        }
        c.spoil(bytes);
        // A new reader is needed because a spoil function may insert bytes, which can move the
        // vector's storage and leave an earlier pointer dangling.
        ByteReader r(bytes.data(), bytes.size());
        ReplayFrame back;
        time = FrameCodec::kFirstFrameTime;
        EXPECT_FALSE(FrameCodec::Read(r, back, time));
    }
}

}  // namespace
}  // namespace scoop
