#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace scoop {

// One number for everything the game reads as content: every file below the content folder,
// by its path inside the folder and its bytes, in path order. Any edit, added or removed
// file changes it, which is how a replay of other content is told apart.
class ContentHash {
public:
    ContentHash() = delete;

    // False with a reason when the folder cannot be read.
    static bool Of(const std::filesystem::path& contentDir, uint64_t& hash, std::string& error);
    static std::string Hex(uint64_t hash);
};

}  // namespace scoop
