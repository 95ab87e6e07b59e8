#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace scoop {

// The container models of one truck, from the one shown at level 0 to the last.
struct ContainersArray {
    std::vector<Ref<Node>> containersArray;
};

}  // namespace scoop
