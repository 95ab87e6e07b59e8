#pragma once

// Scratch folders for tests: each is fresh and removed with its object.

#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Paths.h"

namespace scoop::test {

class TempDir {
public:
    explicit TempDir(const std::string& tag = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("scoop-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        }
        dir = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return dir; }

    // Writes a file below the folder, creating its parents; returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        const auto file = dir / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path dir;
};

// A scratch folder that is the persistent data directory while it lives, so nothing a test
// loads or saves touches the real one.
class TempDataDir : public TempDir {
public:
    explicit TempDataDir(const std::string& tag = "data") : TempDir(tag) { Paths::SetPersistentDataPath(Path()); }
    ~TempDataDir() { Paths::ResetPersistentDataPath(); }
};

}  // namespace scoop::test
