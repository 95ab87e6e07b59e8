#pragma once

#include <filesystem>

namespace scoop {

// The application's persistent data directory: --data-dir (SetPersistentDataPath), else
// $SCOOP_DATA_DIR, else $XDG_DATA_HOME/scoop, else ~/.local/share/scoop. Created on first use.
class Paths {
public:
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& dir);
    // Forget an override so the environment decides again (tests).
    static void ResetPersistentDataPath();

    // The folder holding content/ (scenes, templates, sounds): $SCOOP_CONTENT_DIR, else the
    // source tree the program was built from, else content/ beside the executable.
    static std::filesystem::path ContentPath();
    static void SetContentPath(const std::filesystem::path& dir);
};

}  // namespace scoop
