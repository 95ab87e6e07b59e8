#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace scoop {

class Replayer;

// `scoop --replay FILE`: reads and checks the file, prepares a fresh data folder, plays the
// recording headless or through `runWindowed`, prints the replay's summary (stdout) and the
// verdict (stderr). Exit codes: 0 the same as recorded, 1 it went another way (or the game
// could not start), 2 refused (a missing or damaged file, another format version, other
// content, a data folder that is not empty).
class ReplayCommand {
public:
    struct Options {
        std::filesystem::path file;
        std::filesystem::path contentDir;
        // Empty: a fresh temporary folder, removed afterwards unless the replay differed.
        std::filesystem::path dataDir;
        int64_t frames = 0;  // stop after this many (0: all)
        // Shows the replay in the window; empty: headless. Returns the run's exit code.
        std::function<int(Replayer&)> runWindowed;
    };

    ReplayCommand() = delete;
    static int Run(const Options& options);
};

}  // namespace scoop
