/*
 * Turns a Recording into the bytes of a replay file and back. Encode writes the magic and the
 * version, then tagged parts in a fixed order: HEAD, a FILE for each start file, RESM if there is
 * a resume state, FRMS, and DONE if there is an ending. Decode walks the same parts, holds them to
 * that order and to value limits, and refuses at the first thing that does not fit. Load and Save
 * connect the two to the disk. Fields inside a part carry no tags, so a writer and its reader must
 * change together.
 */
#include "replay/Recording.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>
#include <system_error>

#include "engine/core/FileSystem.h"
#include "replay/ByteIo.h"
#include "replay/ReplayFrame.h"

namespace scoop {
namespace {

constexpr char kMagic[8] = {'S', 'C', 'O', 'O', 'P', 'R', 'E', 'C'};
constexpr size_t kMaxText = 4096;
constexpr size_t kMaxSummary = 64 * 1024;
constexpr size_t kMaxFiles = 64;
constexpr uint64_t kMaxFrames = 1ull << 32;

enum HeaderFlag : uint8_t { kStartScreen = 1, kClockAfterFrame = 2 };

void WriteInsets(ByteWriter& w, const ScreenInsets& in) {
    for (float v : {in.top, in.right, in.bottom, in.left}) w.F32(v);
}

// Each edge is read even after a bad one, which leaves the reader at the field that follows the
// insets. NaN and infinity fail, as does an edge below 0 or above 16384.
bool ReadInsets(ByteReader& r, ScreenInsets& in) {
    bool ok = true;
    for (float* v : {&in.top, &in.right, &in.bottom, &in.left}) {
        *v = r.F32();
        ok = ok && std::isfinite(*v) && *v >= 0.0f && *v <= 16384.0f;
    }
    return ok;
}

// Appends one part: four tag bytes, the payload's length in 32 bits, then the payload. The length
// goes first so that Decode can give each part a reader over its own bytes.
void Chunk(std::vector<uint8_t>& out, const char tag[4], const std::vector<uint8_t>& payload) {
    ByteWriter w(out);
    w.Bytes(tag, 4);
    w.U32(static_cast<uint32_t>(payload.size()));
    w.Bytes(payload.data(), payload.size());
}

// Accepts a bare name only: a separator or ".." could lead out of the folder the name is joined
// to. Both slashes are refused whatever the platform, while a name such as "a..b" passes.
bool PlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

ReplayFile::Refusal Damaged(std::string& error, const std::string& what) {
    error = "damaged replay file: " + what;
    return ReplayFile::Refusal::Damaged;
}

bool ReadHeader(ByteReader& r, Recording::Header& h, std::string& error) {
    h.build = r.Str(kMaxText);
    h.contentHash = r.U64();
    h.seed = r.U64();
    const uint64_t level = r.Varint();
    const uint8_t flags = r.U8();
    const uint64_t w = r.Varint();
    const uint64_t hgt = r.Varint();
    const bool insetsOk = ReadInsets(r, h.insets);
    h.saveFaults = r.Str(kMaxText);
    if (!r.AtEnd()) {
        error = "its header is cut short or too long";
        return false;
    }
    // The ranges are tested on the wide unsigned values, before the casts below narrow them to
    // int. The seed takes 64 bits in the file but has to fit in 32. A flag bit outside the mask is
    // refused, so a new flag must be added here too.
    if (!insetsOk || level > 100000 || (flags & ~(kStartScreen | kClockAfterFrame)) || w < 1 || w > 16384 ||
        hgt < 1 || hgt > 16384 || h.seed > 0xffffffffull) {
        error = "its header holds values no recording has";
        return false;
    }
    // Undoes the shift Encode applies: 0 means no level, 1 means level 0, and the greatest value
    // let through, 100000, means level 99999.
    h.level = level == 0 ? std::nullopt : std::optional<int>(static_cast<int>(level - 1));
    h.startScreen = flags & kStartScreen;
    h.sdkClockAfterFrame = flags & kClockAfterFrame;
    h.screenWidth = static_cast<int>(w);
    h.screenHeight = static_cast<int>(hgt);
    return true;
}

// Bits of the resume state's flag byte. Three of them tell whether an optional field has a value
// (last interstitial, SDK level, last play); the other three are plain booleans.
enum ResumeFlag : uint8_t {
    kStarted = 1,
    kLastInterstitial = 2,
    kSdkLevel = 4,
    kOpening = 8,
    kLastPlay = 16,
    kLevelEnded = 32,
};

// Writes a fixed list of fields without gaps: an optional with no value still takes its place, as
// 0. ReadResume has to take the same fields in the same order and widths.
void WriteResume(ByteWriter& w, const Recording::Resume& r) {
    w.Varint(static_cast<uint64_t>(r.scene));
    for (uint32_t word : r.random) w.U32(word);
    w.F64(r.sinceStart);
    w.Varint(static_cast<uint64_t>(r.frameCount));
    w.F32(r.deltaTime);
    w.F64(r.sdkClock);
    w.F32(r.lastFrameTime);
    w.Varint(static_cast<uint64_t>(r.screenWidth));
    w.Varint(static_cast<uint64_t>(r.screenHeight));
    WriteInsets(w, r.insets);
    w.U8(static_cast<uint8_t>((r.sdkStarted ? kStarted : 0) |
                              (r.sdkLastInterstitialAt ? kLastInterstitial : 0) |
                              (r.sdkLevel ? kSdkLevel : 0) | (r.openingAnimation ? kOpening : 0) |
                              (r.sdkLastPlaySeconds ? kLastPlay : 0) | (r.sdkLevelEnded ? kLevelEnded : 0)));
    w.F64(r.sdkSessionStart);
    w.F64(r.sdkNow);
    w.F64(r.sdkLastInterstitialAt.value_or(0.0));
    w.F64(r.sdkVideoReadyAt);
    // An SDK level of 0 and no level both put 0 here; the kSdkLevel bit tells them apart. The
    // number is signed because -1 is a value ReadResume accepts.
    w.SignedVarint(r.sdkLevel.value_or(0));
    w.F64(r.sdkFirstGamePlayed);
    w.F64(r.sdkLastPlaySeconds.value_or(0.0));
    w.Varint(static_cast<uint64_t>(r.steps));
    w.F64(r.simulatedSeconds);
    w.Varint(static_cast<uint64_t>(r.levelsPlayed));
    w.Varint(static_cast<uint64_t>(r.savesWritten));
    w.Varint(static_cast<uint64_t>(r.routines));
    w.U32(r.openDigest);
}

// Besides NaN and infinity, refuses anything beyond 1e12 either way. Negative values pass, so a
// field that may not be negative needs its own test.
bool Finite(double v) {
    return std::isfinite(v) && std::fabs(v) <= 1e12;
}

// Reads every field first, checks them, and only then narrows the integers into r. On false r is
// half filled; Decode passes a local Resume, so none of it reaches the recording.
bool ReadResume(ByteReader& p, Recording::Resume& r) {
    const uint64_t scene = p.Varint();
    for (uint32_t& word : r.random) word = p.U32();
    r.sinceStart = p.F64();
    const uint64_t frameCount = p.Varint();
    r.deltaTime = p.F32();
    r.sdkClock = p.F64();
    r.lastFrameTime = p.F32();
    const uint64_t w = p.Varint();
    const uint64_t h = p.Varint();
    const bool insetsOk = ReadInsets(p, r.insets);
    const uint8_t flags = p.U8();
    r.sdkSessionStart = p.F64();
    r.sdkNow = p.F64();
    const double last = p.F64();
    r.sdkVideoReadyAt = p.F64();
    const int64_t level = p.SignedVarint();
    r.sdkFirstGamePlayed = p.F64();
    const double lastPlay = p.F64();
    const uint64_t steps = p.Varint();
    r.simulatedSeconds = p.F64();
    const uint64_t levels = p.Varint();
    const uint64_t saves = p.Varint();
    const uint64_t routines = p.Varint();
    r.openDigest = p.U32();
    constexpr uint64_t kMany = 1ull << 40;
    if (!insetsOk || !p.AtEnd() || scene > 100000 || frameCount > kMany || w < 1 || w > 16384 || h < 1 ||
        h > 16384 || (flags & ~(kStarted | kLastInterstitial | kSdkLevel | kOpening | kLastPlay | kLevelEnded)) || level < -1 ||
        level > 100000 || steps > kMany || levels > kMany || saves > kMany || routines > kMany) {
        return false;
    }
    // The values last and lastPlay are tested even when their flag is off, so a field that will be
    // ignored must still hold a finite number. The two floats are widened to share the loop.
    for (double v :
         {r.sinceStart, r.sdkClock, r.sdkSessionStart, r.sdkNow, last, r.sdkVideoReadyAt, r.sdkFirstGamePlayed,
          lastPlay, r.simulatedSeconds,
          static_cast<double>(r.deltaTime), static_cast<double>(r.lastFrameTime)}) {
        if (!Finite(v)) return false;
    }
    // Finite lets negatives through, but a frame cannot have taken less than no time.
    if (r.lastFrameTime < 0.0f || r.deltaTime < 0.0f) return false;
    r.scene = static_cast<int>(scene);
    r.frameCount = static_cast<int64_t>(frameCount);
    r.screenWidth = static_cast<int>(w);
    r.screenHeight = static_cast<int>(h);
    r.sdkStarted = flags & kStarted;
    r.openingAnimation = flags & kOpening;
    r.sdkLastInterstitialAt = (flags & kLastInterstitial) ? std::optional<double>(last) : std::nullopt;
    r.sdkLevel = (flags & kSdkLevel) ? std::optional<int>(static_cast<int>(level)) : std::nullopt;
    r.sdkLastPlaySeconds = (flags & kLastPlay) ? std::optional<double>(lastPlay) : std::nullopt;
    r.sdkLevelEnded = flags & kLevelEnded;
    r.steps = static_cast<int64_t>(steps);
    r.levelsPlayed = static_cast<int>(levels);
    r.savesWritten = static_cast<int64_t>(saves);
    r.routines = static_cast<int64_t>(routines);
    return true;
}

}  // namespace

std::vector<uint8_t> ReplayFile::Encode(const Recording& rec) {
    // The magic and the version stand outside the parts, so a build can tell a file of another
    // version before it has to understand any part.
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    ByteWriter(out).U16(kVersion);

    std::vector<uint8_t> head;
    ByteWriter h(head);
    h.Str(rec.header.build);
    h.U64(rec.header.contentHash);
    h.U64(rec.header.seed);
    // Shifted by one so that 0 is free to mean no level: level 0 is written as 1, level 41 as 42.
    h.Varint(rec.header.level ? static_cast<uint64_t>(*rec.header.level) + 1 : 0);
    h.U8(static_cast<uint8_t>((rec.header.startScreen ? kStartScreen : 0) |
                              (rec.header.sdkClockAfterFrame ? kClockAfterFrame : 0)));
    h.Varint(static_cast<uint64_t>(rec.header.screenWidth));
    h.Varint(static_cast<uint64_t>(rec.header.screenHeight));
    WriteInsets(h, rec.header.insets);
    h.Str(rec.header.saveFaults);
    Chunk(out, "HEAD", head);

    for (const Recording::File& f : rec.files) {
        std::vector<uint8_t> file;
        ByteWriter w(file);
        w.Str(f.name);
        w.Bytes(f.bytes.data(), f.bytes.size());
        Chunk(out, "FILE", file);
    }

    if (rec.resume) {
        std::vector<uint8_t> resume;
        ByteWriter r(resume);
        WriteResume(r, *rec.resume);
        Chunk(out, "RESM", resume);
    }

    std::vector<uint8_t> frames;
    ByteWriter fw(frames);
    fw.Varint(static_cast<uint64_t>(rec.frameCount));
    fw.Bytes(rec.frames.data(), rec.frames.size());
    Chunk(out, "FRMS", frames);

    if (rec.ending) {
        std::vector<uint8_t> done;
        ByteWriter d(done);
        d.Str(rec.ending->summary);
        // This byte keeps a missing save apart from an empty one: no save writes 0, an empty save
        // writes 1, and in both cases nothing follows.
        d.U8(rec.ending->save ? 1 : 0);
        if (rec.ending->save) d.Bytes(rec.ending->save->data(), rec.ending->save->size());
        Chunk(out, "DONE", done);
    }
    return out;
}

ReplayFile::Refusal ReplayFile::Decode(const std::vector<uint8_t>& bytes, Recording& out,
                                       std::string& error) {
    // The recording is emptied and then filled part by part, so after a refusal out may hold the
    // parts read so far. Use it only when the result is Refusal::None.
    out = Recording{};
    // At least 10 bytes are needed, 8 of magic and 2 of version. The size is tested first so that
    // the comparison does not read past a shorter input.
    if (bytes.size() < sizeof kMagic + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a replay file (it does not start with SCOOPREC)";
        return Refusal::NotAReplay;
    }
    ByteReader r(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
    const uint16_t version = r.U16();
    if (version != kVersion) {
        error = "the replay file is of format version " + std::to_string(version) +
                "; this build reads version " + std::to_string(kVersion) +
                " only (re-record it with this build)";
        return Refusal::OtherVersion;
    }
    bool haveHead = false, haveFrames = false;
    std::set<std::string> names;
    while (r.Ok() && !r.AtEnd()) {
        char tag[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) tag[i] = static_cast<char>(r.U8());
        const uint32_t length = r.U32();
        ByteReader part = r.Sub(length);
        if (!r.Ok()) return Damaged(error, "it is cut short");
        const std::string name(tag);
        if (out.ending) return Damaged(error, "a part follows its end");
        if (!haveHead && name != "HEAD") return Damaged(error, "it does not begin with its header");
        if (name == "HEAD") {
            if (haveHead) return Damaged(error, "it has two headers");
            std::string what;
            if (!ReadHeader(part, out.header, what)) return Damaged(error, what);
            haveHead = true;
        } else if (name == "FILE") {
            if (haveFrames || out.resume) return Damaged(error, "a start file follows the frames");
            Recording::File f;
            f.name = part.Str(255);
            if (!part.Ok() || !PlainFileName(f.name)) return Damaged(error, "a start file has no plain name");
            // The set does two jobs: insert fails on a repeated name, and its size counts the
            // files, so the 65th is refused.
            if (!names.insert(f.name).second)
                return Damaged(error, "the start file " + f.name + " is there twice");
            if (names.size() > kMaxFiles) return Damaged(error, "it has too many start files");
            f.bytes.assign(part.Position(), part.Position() + part.Left());
            out.files.push_back(std::move(f));
        } else if (name == "RESM") {
            // The resume state has to come before the frames, because it supplies the time the
            // first frame is read against.
            if (haveFrames || out.resume) return Damaged(error, "its resume state is out of place");
            Recording::Resume resume;
            if (!ReadResume(part, resume)) return Damaged(error, "its resume state holds values no game has");
            out.resume = resume;
        } else if (name == "FRMS") {
            if (haveFrames) return Damaged(error, "it has two frame lists");
            const uint64_t count = part.Varint();
            // Bounds the loop below by the bytes at hand: with 10 bytes left, a count of 11 is
            // refused before any frame is read.
            if (!part.Ok() || count > kMaxFrames || count > part.Left())
                return Damaged(error, "its frame count is wrong");
            out.frameCount = static_cast<int64_t>(count);
            out.frames.assign(part.Position(), part.Position() + part.Left());
            // Every frame is read once here, so a replay never meets a bad one halfway.
            ByteReader frames(out.frames.data(), out.frames.size());
            // The check has to start from the frame time the recorder started from: the resume
            // state's last one, or the codec's fixed first value when the recording has no resume
            // state.
            float lastTime = out.resume ? out.resume->lastFrameTime : FrameCodec::kFirstFrameTime;
            ReplayFrame frame;
            for (uint64_t i = 0; i < count; ++i) {
                if (!FrameCodec::Read(frames, frame, lastTime)) {
                    return Damaged(
                        error, "frame " + std::to_string(i) + " of " + std::to_string(count) + " is broken");
                }
            }
            // The count and the bytes must agree both ways: too high a count breaks inside the
            // loop, too low a one leaves bytes over here.
            if (!frames.AtEnd()) return Damaged(error, "bytes follow its last frame");
            haveFrames = true;
        } else if (name == "DONE") {
            if (!haveFrames) return Damaged(error, "its end comes before its frames");
            Recording::Ending end;
            end.summary = part.Str(kMaxSummary);
            const uint8_t hasSave = part.U8();
            if (!part.Ok() || hasSave > 1 || (hasSave == 0 && !part.AtEnd()))
                return Damaged(error, "its end is broken");
            if (hasSave) end.save = std::vector<uint8_t>(part.Position(), part.Position() + part.Left());
            out.ending = std::move(end);
        } else {
            return Damaged(error, "it holds an unknown part");
        }
    }
    if (!r.Ok()) return Damaged(error, "it is cut short");
    if (!haveHead) return Damaged(error, "it has no header");
    if (!haveFrames) return Damaged(error, "it has no frames");
    // Every recording is written with its end: without one it was cut short.
    if (!out.ending) return Damaged(error, "it has no end (cut short)");
    return Refusal::None;
}

ReplayFile::Refusal ReplayFile::Load(const std::filesystem::path& file, Recording& out, std::string& error) {
    std::vector<uint8_t> bytes;
    const RegularFile::Result read = FileSystem::Current().Read(file, bytes, kMaxFileBytes);
    if (read.status == RegularFile::Status::TooLarge) {
        error = file.string() + ": too large for a replay file";
        return Refusal::Damaged;
    }
    if (!read.Ok()) {
        // A system error number, when there is one, is put into words; otherwise the read's own
        // reason is used.
        error = "cannot read the replay file " + file.string() + ": " +
                (read.err != 0 ? std::string(std::strerror(read.err)) : read.why);
        return Refusal::Unreadable;
    }
    const Refusal refusal = Decode(bytes, out, error);
    // Decode does not know the path, so it is put in front of the reason here.
    if (refusal != Refusal::None) error = file.string() + ": " + error;
    return refusal;
}

bool ReplayFile::Save(const std::filesystem::path& file, const Recording& recording, std::string& error) {
    const std::vector<uint8_t> bytes = Encode(recording);
    const FileSystem::WriteResult written =
        FileSystem::Current().WriteAtomically(file, bytes.data(), bytes.size(), ".part");
    if (!written.Ok()) {
        error = "cannot write the replay file " + file.string() + ": " + written.why;
        return false;
    }
    return true;
}

}  // namespace scoop
