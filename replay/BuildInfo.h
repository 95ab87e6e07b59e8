#pragma once

namespace scoop {

// The version of this build as a replay file names it: the game's version, the compiler, the
// platform and the build type, so a recording from the browser says so.
class BuildInfo {
public:
    BuildInfo() = delete;
    static const char* Version();
};

}  // namespace scoop
