#pragma once

#include <filesystem>
#include <string>

namespace scoop {

// Runs tools/levelgen/levelgen.py from the source tree with python3 and this build's navbake.
class LevelGenTool {
public:
    // The generator's exit code (-1 when it could not be started); stdout and stderr go to `output`.
    static int Run(const std::string& arguments, std::string& output);
    static std::filesystem::path Script();
    // Quotes a path for the shell.
    static std::string Quote(const std::filesystem::path& path);
};

}  // namespace scoop
