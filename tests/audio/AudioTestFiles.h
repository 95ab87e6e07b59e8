/*
 * Turns a field-by-field description of a WAV file into bytes, and moves whole files to and from
 * disk. BuildWav assembles the chunks through the Put helpers, which write the low byte first
 * whatever the host's own byte order is. Pcm16Bytes and Float32Bytes prepare the sample bytes that
 * go into the layout's data field. The fields are not checked against each other, so a
 * contradictory header is written just as described.
 */
#pragma once

// Helpers shared by the audio tests: WAV files built byte by byte, and temporary folders.

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scoop::test {

// A WAV file's header fields, each settable to a wrong value on purpose.
struct WavLayout {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bits = 16;
    // Unlike fmtSize, 0 is a real value here and is written as such.
    int blockAlign = -1;      // -1: channels * bits / 8
    bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE with tag as the sub-format
    bool badSubFormat = false;
    std::uint32_t fmtSize = 0;  // 0: the size the layout needs
    bool withFmt = true;
    bool withData = true;
    bool oddChunkFirst = false;  // an odd-sized LIST chunk before fmt, which needs padding
    std::vector<std::uint8_t> data;
};

// Only the low 16 bits are kept: 0x1234 becomes 34 12.
inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Reads exactly four characters, so shorter names need padding, as in "fmt " with its trailing
// space.
inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as FE FF.
inline std::vector<std::uint8_t> Pcm16Bytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

inline std::vector<std::uint8_t> Float32Bytes(const std::vector<float>& samples) {
    std::vector<std::uint8_t> out;
    for (float f : samples) {
        std::uint32_t bits;
        // Copies the bit pattern rather than converting the value: 1.0f is 0x3F800000 and is
        // stored as 00 00 80 3F.
        std::memcpy(&bits, &f, sizeof bits);
        PutU32(out, bits);
    }
    return out;
}

inline std::vector<std::uint8_t> BuildWav(const WavLayout& layout) {
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    if (layout.oddChunkFirst) {
        PutTag(body, "LIST");
        // The size leaves out the pad byte, so a reader must skip four bytes to land on the next
        // chunk.
        PutU32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    }
    if (layout.withFmt) {
        // The extensible form adds a 2-byte length and 22 more bytes to the basic 16, which makes
        // 40.
        std::uint32_t size = layout.fmtSize ? layout.fmtSize : (layout.extensible ? 40u : 16u);
        std::vector<std::uint8_t> fmt;
        PutU16(fmt, layout.extensible ? 0xFFFE : layout.tag);
        PutU16(fmt, layout.channels);
        PutU32(fmt, layout.sampleRate);
        // For 16-bit stereo this gives 2 * 16 / 8 = 4 bytes a frame, and at 22050 Hz a byte rate
        // of 88200. An explicit blockAlign changes the byte rate too.
        int align = layout.blockAlign >= 0 ? layout.blockAlign : layout.channels * layout.bits / 8;
        PutU32(fmt, layout.sampleRate * static_cast<std::uint32_t>(align));
        PutU16(fmt, static_cast<std::uint32_t>(align));
        PutU16(fmt, layout.bits);
        if (layout.extensible) {
            // Counts the bytes that follow: 2 valid bits, 4 mask, 2 tag and 14 tail.
            PutU16(fmt, 22);
            PutU16(fmt, layout.bits);  // valid bits
            PutU32(fmt, layout.channels == 2 ? 3u : 4u);  // speaker mask
            PutU16(fmt, layout.tag);
            const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            fmt.insert(fmt.end(), tail, tail + 14);
            // The tag in front stays intact, so only a reader that compares the whole sub-format
            // identifier can tell.
            if (layout.badSubFormat) fmt.back() ^= 0xFF;
        }
        // Makes the chunk as long as its declared size: a smaller fmtSize cuts fields off the end,
        // a larger one adds zeros.
        fmt.resize(size, 0);
        PutTag(body, "fmt ");
        PutU32(body, size);
        body.insert(body.end(), fmt.begin(), fmt.end());
    }
    if (layout.withData) {
        PutTag(body, "data");
        PutU32(body, static_cast<std::uint32_t>(layout.data.size()));
        body.insert(body.end(), layout.data.begin(), layout.data.end());
    }
    std::vector<std::uint8_t> file;
    PutTag(file, "RIFF");
    // Counts from "WAVE" onwards, without the 8 bytes of the RIFF tag and this size field.
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A fatal check returns only from this helper, so the calling test carries on after a failed
    // write.
    ASSERT_TRUE(out.good()) << file;
}

// A file that cannot be opened comes back as an empty vector, with no failure reported.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
        for (char& c : test) {
            // Parameterized tests have slashes in their names, which would otherwise turn into
            // nested folders.
            if (c == '/') c = '_';
        }
        path = std::filesystem::temp_directory_path() /
               ("scoop-audio-" + std::to_string(::getpid()) + "-" + test);
        // A process id can come round again, so leftovers of an earlier run are cleared first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form does not throw on a filesystem error, which would end the program
        // from inside a destructor.
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace scoop::test
