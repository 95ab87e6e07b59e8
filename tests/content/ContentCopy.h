#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace scoop::test {

// Copies what the validator and the generator read of the shipped content (descriptions,
// scenes, templates, animators, clips, sounds, materials, the scene list) into `dir`, for tests
// that spoil one thing in a copy.
inline void CopyContentInto(const std::filesystem::path& content, const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    for (const char* part : {"levels", "scenes", "templates", "animators", "animations", "sounds"}) {
        fs::copy(content / part, dir / part, fs::copy_options::recursive);
    }
    fs::copy_file(content / "materials.json", dir / "materials.json");
    fs::copy_file(content / "scenes.json", dir / "scenes.json");
}

// The same into a fresh scratch folder of this process, named after `tag`; the caller removes it.
inline std::filesystem::path CopyContent(const std::filesystem::path& content, const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / (tag + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    CopyContentInto(content, dir);
    return dir;
}

}  // namespace scoop::test
