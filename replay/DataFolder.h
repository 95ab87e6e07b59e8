#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "replay/Recording.h"

namespace scoop {

// The data folder's files as a recording starts from them: the save, the SDK's consent and
// event files, anything else the game keeps there. Folders inside it are not the game's.
class DataFolder {
public:
    DataFolder() = delete;

    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    // Every regular file directly in `dir`, by name; false with a reason for a file that cannot
    // be read or is too large to be one of the game's.
    static bool Snapshot(const std::filesystem::path& dir, std::vector<Recording::File>& files,
                         std::string& error);
    // The whole of one file; none when it is missing or cannot be read.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& file);
    // Writes the files into `dir`, which must hold nothing yet (it is created if missing).
    static bool Restore(const std::filesystem::path& dir, const std::vector<Recording::File>& files,
                        std::string& error);
};

}  // namespace scoop
