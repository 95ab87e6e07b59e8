/*
 * Turns RIFF/WAVE bytes into 16-bit PCM clips and gives each clip object an identity number.
 * LoadWav reads a whole file under a size cap and hands the bytes to ParseWav, which walks the
 * chunks, has ReadFormat check the fmt chunk and then converts the samples. Failures travel as
 * text: ReadFormat returns a bare reason, and ParseWav puts the source's label before it and
 * returns no clip. Constructors and assignments draw fresh ids from one process-wide counter, so a
 * clip whose samples change by copying gets a new id.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/FileSystem.h"

namespace scoop {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the KSDATAFORMAT_SUBTYPE GUIDs; their first two bytes are the format tag.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Beyond this a rate is a damaged header rather than a real recording.
constexpr std::uint32_t kMaxSampleRate = 384000;
// The game's sounds are a few seconds long; a minute of 48 kHz stereo floats is far past them.
constexpr std::uintmax_t kMaxWavBytes = 32u << 20;

// Built byte by byte, so the result does not depend on the host's byte order or on p being
// aligned: 0x34 0x12 gives 0x1234.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would run into the sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float ReadF32(const std::uint8_t* p) {
    std::uint32_t bits = ReadU32(p);
    float value;
    // Copies the bit pattern; reading through a cast pointer would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int16_t FloatToPcm16(float value) {
    // std::clamp lets NaN through, and std::lround has no defined result for it.
    if (!(value == value)) return 0;  // NaN
    float clamped = std::clamp(value, -1.0f, 1.0f);
    // Halves round away from zero: 0.5 becomes 16383.5, then 16384. Full scale is symmetric, so
    // -1.0 gives -32767 and -32768 is never produced.
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

struct WavFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Reads the fmt chunk; returns an empty string or what is wrong with it.
std::string ReadFormat(const std::uint8_t* p, std::uint32_t size, WavFormat& format) {
    // The caller has already checked that size bytes are present; the fields read below end at
    // byte 16.
    if (size < 16) return "fmt chunk is too short";
    format.tag = ReadU16(p);
    format.channels = ReadU16(p + 2);
    format.sampleRate = ReadU32(p + 4);
    format.blockAlign = ReadU16(p + 12);
    format.bits = ReadU16(p + 14);
    if (format.tag == kFormatExtensible) {
        // The sub-format GUID fills bytes 24 to 39, hence the 40; the extension's own length field
        // must cover its 22 bytes.
        if (size < 40 || ReadU16(p + 16) < 22) return "extensible fmt chunk is too short";
        const std::uint8_t* guid = p + 24;
        if (std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0) {
            return "unknown extensible sub-format";
        }
        // From here on an extensible file is handled like a plain one, and ParseWav picks its
        // conversion by this tag.
        format.tag = ReadU16(guid);
    }
    bool pcm16 = format.tag == kFormatPcm && format.bits == 16;
    bool float32 = format.tag == kFormatFloat && format.bits == 32;
    if (!pcm16 && !float32) {
        return "unsupported sample format (format " + std::to_string(format.tag) + ", " +
               std::to_string(format.bits) + " bits; 16-bit PCM or 32-bit float only)";
    }
    if (format.channels != 1 && format.channels != 2) {
        return std::to_string(format.channels) + " channels (mono or stereo only)";
    }
    if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate) {
        return "invalid sample rate " + std::to_string(format.sampleRate);
    }
    // 16-bit stereo must give 2 * 16 / 8 = 4. Channels and bits are known to be nonzero here, so
    // an accepted block align is too, and ParseWav can divide by it.
    if (format.blockAlign != format.channels * format.bits / 8) {
        return "block align " + std::to_string(format.blockAlign) + " does not match the format";
    }
    return {};
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name(std::move(name)), channels(channels), sampleRate(sampleRate), samples(std::move(samples)),
      id(NextId()) {}

AudioClip::AudioClip(const AudioClip& other)
    : name(other.name), channels(other.channels), sampleRate(other.sampleRate), samples(other.samples),
      id(NextId()) {}

AudioClip& AudioClip::operator=(const AudioClip& other) {
    if (this != &other) {
        name = other.name;
        channels = other.channels;
        sampleRate = other.sampleRate;
        samples = other.samples;
        // The samples changed, so a buffer cached under the old id no longer matches this clip.
        id = NextId();
    }
    return *this;
}

// The moved-from clip is emptied and becomes a new identity, so two live clips never share one.
AudioClip::AudioClip(AudioClip&& other) noexcept
    : name(std::move(other.name)), channels(other.channels), sampleRate(other.sampleRate),
      samples(std::move(other.samples)), id(other.id) {
    other.samples.clear();
    other.id = NextId();
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    if (this != &other) {
        name = std::move(other.name);
        channels = other.channels;
        sampleRate = other.sampleRate;
        samples = std::move(other.samples);
        id = other.id;
        // Move assignment promises no particular content for the source vector, so it is emptied
        // explicitly.
        other.samples.clear();
        other.id = NextId();
    }
    return *this;
}

std::uint64_t AudioClip::NextId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: ids must be distinct across threads, but they order no other
    // memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

float AudioClip::Duration() const {
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate);
}

std::optional<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name,
                                            std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (const RegularFile::Result read = FileSystem::Current().Read(file, bytes, kMaxWavBytes); !read.Ok()) {
        error = RegularFile::Describe(file, read);
        return std::nullopt;
    }
    return ParseWav(bytes, std::move(name), file.string(), error);
}

std::optional<AudioClip> AudioClip::ParseWav(const std::vector<std::uint8_t>& bytes, std::string name,
                                             const std::string& label, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = label + ": " + what;
        return std::nullopt;
    };
    // The size test comes first so that the compares stay inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("not a WAV file (no RIFF/WAVE header)");
    }

    std::optional<WavFormat> format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // pos never passes the end, because the advance is checked below; otherwise this unsigned
    // subtraction would wrap.
    while (bytes.size() - pos >= 8) {
        const std::uint8_t* chunk = bytes.data() + pos;
        std::uint32_t size = ReadU32(chunk + 4);
        std::size_t available = bytes.size() - pos - 8;
        bool isFormat = std::memcmp(chunk, "fmt ", 4) == 0;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        // ReadFormat and the sample loops rely on this check. Comparing with what is left avoids a
        // sum that could overflow.
        if (size > available) {
            return fail(std::string(isData ? "data" : "a") + " chunk is truncated (header says " +
                        std::to_string(size) + " bytes, the file holds " + std::to_string(available) + ")");
        }
        if (isFormat) {
            WavFormat parsed;
            std::string problem = ReadFormat(chunk + 8, size, parsed);
            if (!problem.empty()) return fail(problem);
            format = parsed;
        } else if (isData) {
            data = chunk + 8;
            dataSize = size;
            // The first data chunk ends the walk, so a fmt chunk after it is not seen.
            break;
        }
        // Chunks are padded to an even length.
        std::size_t advance = 8 + static_cast<std::size_t>(size) + (size & 1u);
        // An odd last chunk may lack its pad byte: 3 bytes of content advance by 12 when only 11
        // remain.
        if (advance > bytes.size() - pos) break;
        pos += advance;
    }
    if (!format) return fail("no fmt chunk before the data");
    // An empty data chunk still sets the pointer, so it passes and yields a clip with no frames.
    if (!data) return fail("no data chunk");

    // A trailing partial frame is dropped rather than refused: the rest is still sound.
    std::size_t frames = dataSize / static_cast<std::size_t>(format->blockAlign);
    // Ten bytes of 16-bit stereo make 2 frames and 4 samples; the last two bytes are left out.
    std::size_t count = frames * static_cast<std::size_t>(format->channels);
    std::vector<std::int16_t> samples(count);
    if (format->tag == kFormatPcm) {
        for (std::size_t i = 0; i < count; ++i) {
            samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            samples[i] = FloatToPcm16(ReadF32(data + 4 * i));
        }
    }
    return AudioClip(std::move(name), format->channels, static_cast<int>(format->sampleRate), std::move(samples));
}

}  // namespace scoop
