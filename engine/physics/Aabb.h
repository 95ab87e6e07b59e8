#pragma once

#include <glm/glm.hpp>

namespace scoop {

// An axis-aligned box in world space.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

}  // namespace scoop
