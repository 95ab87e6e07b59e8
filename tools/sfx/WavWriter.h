#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace scoop::sfx {

// A canonical 44-byte-header WAV file: 16-bit PCM, mono.
std::vector<std::uint8_t> EncodeWavMono16(const std::vector<std::int16_t>& samples, int sampleRate);

// Writes bytes to file; on failure returns false and sets error to a message naming the file.
bool WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace scoop::sfx
