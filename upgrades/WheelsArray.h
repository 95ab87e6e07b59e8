#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace scoop {

// The wheel sets of one truck, from the one shown at level 0 to the last.
struct WheelsArray {
    std::vector<Ref<Node>> wheelsArray;
};

}  // namespace scoop
