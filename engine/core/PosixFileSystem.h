#pragma once

#include "engine/core/FileSystem.h"

namespace scoop {

// POSIX files: the desktop's, and the browser's too, where emscripten puts the same calls over
// its own file system (the data folder on IndexedDB, the content in its packs).
class PosixFileSystem final : public FileSystem {
public:
    RegularFile::Result Read(const std::filesystem::path& file, std::vector<unsigned char>& bytes,
                             std::uintmax_t maxBytes) override;
    RegularFile::Result Read(const std::filesystem::path& file, std::string& text, std::uintmax_t maxBytes) override;
    WriteResult WriteFresh(const std::filesystem::path& file, const void* data, std::size_t size) override;
    WriteResult Append(const std::filesystem::path& file, const void* data, std::size_t size) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool Remove(const std::filesystem::path& file) override;
    Kind KindAt(const std::filesystem::path& path) override;
    std::int64_t SizeOf(const std::filesystem::path& file) override;
    bool List(const std::filesystem::path& dir, bool below, std::vector<std::string>& names,
              std::string& why) override;
    bool MakeFolder(const std::filesystem::path& dir) override;
    int Sync(const std::filesystem::path& path, bool folder) override;
};

}  // namespace scoop
