#include "replay/BuildInfo.h"

// Set for this file only by the build (CMakeLists.txt).
#ifndef SCOOP_BUILD_VERSION
#define SCOOP_BUILD_VERSION "unknown build"
#endif

namespace scoop {

const char* BuildInfo::Version() {
    return SCOOP_BUILD_VERSION;
}

}  // namespace scoop
