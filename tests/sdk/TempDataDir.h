#pragma once

#include "support/TempDir.h"

namespace scoop {
using TempDataDir = test::TempDataDir;
}  // namespace scoop
