#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace scoop {

// The cabin models of one truck, from the one shown at level 0 to the last.
struct CabinsArray {
    std::vector<Ref<Node>> cabinsArray;
};

}  // namespace scoop
