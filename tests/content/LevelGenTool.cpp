/*
 * Builds a shell command for the generator script, runs it through a pipe and hands back its
 * combined output and exit code.
 */
#include "content/LevelGenTool.h"

#include <cstdio>
#include <sys/wait.h>

namespace scoop {

std::filesystem::path LevelGenTool::Script() {
    return std::filesystem::path(SCOOP_SOURCE_DIR) / "tools" / "levelgen" / "levelgen.py";
}

std::string LevelGenTool::Quote(const std::filesystem::path& path) {
    std::string out = "'";
    for (char c : path.string()) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, an
        // escaped quote added and the string reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// `arguments` goes to the shell as it stands, so callers pass paths through Quote first.
int LevelGenTool::Run(const std::string& arguments, std::string& output) {
    output.clear();
    // The navigation meshes are baked by this build's program rather than one the script builds.
    const std::string command =
        "python3 " + Quote(Script()) + " " + arguments + " --navbake " + Quote(SCOOP_NAVBAKE) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    // A script ended by a signal has no exit code and also gives -1.
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace scoop
