#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scoop::testing {

struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
};

// A valid file of DistinctRecord() with bytes overwritten from an offset on, or cut short.
std::vector<uint8_t> Patched(std::size_t at, std::vector<uint8_t> with);
std::vector<uint8_t> PatchedInt32(std::size_t at, int32_t v);
std::vector<uint8_t> Truncated(std::size_t size);

// Files the reader must refuse: cut short at record and field boundaries and inside them, wrong
// record and type bytes, lengths beyond the data, other names, bytes after the end.
std::vector<Damage> DamagedFiles();

}  // namespace scoop::testing
