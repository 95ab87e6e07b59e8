/*
 * Builds a complete WAV file in memory and saves byte arrays to disk, as two independent steps.
 * The encoder appends the header fields and then the samples to one vector through the small Put
 * helpers, so the order of the calls is the file layout. The saver knows nothing of the format.
 */
#include "tools/sfx/WavWriter.h"

#include <fstream>

namespace scoop::sfx {
namespace {

// Low byte first, as WAV requires: 0x1234 is stored as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWavMono16(const std::vector<std::int16_t>& samples, int sampleRate) {
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field, so 8 less than the file size: 100 samples give 200 data
    // bytes, 236 here and 244 in all.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, rate);
    PutU32(out, rate * 2);  // bytes per second
    PutU16(out, 2);         // block align
    PutU16(out, 16);        // bits per sample
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = file.string() + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace scoop::sfx
