#pragma once

#include <ostream>

#include "engine/navigation/NavMeshBuilder.h"

namespace glm {
// Readable failure messages for positions.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace scoop::navtest {

// A 60 x 60 square of ground at y = 0 with a 10 x 10 building in the middle, a turned
// building in one corner, and a 10 x 10 island 15 units off the east edge.
inline constexpr float kHalfGround = 30.0f;
inline constexpr float kHalfBuilding = 5.0f;
inline const glm::vec3 kTurnedCentre{-18.0f, 0.0f, 18.0f};
inline const glm::vec3 kIslandCentre{50.0f, 0.0f, 0.0f};

inline NavBuildInput TownInput() {
    NavBuildInput input;
    input.ground.push_back({glm::vec3(0.0f), glm::vec2(2.0f * kHalfGround), 0.0f});
    input.ground.push_back({kIslandCentre, glm::vec2(10.0f), 0.0f});
    input.obstacles.push_back(NavObstacle::Box(glm::vec3(0.0f), glm::vec2(2.0f * kHalfBuilding), 0.0f, 8.0f));
    input.obstacles.push_back(NavObstacle::Box(kTurnedCentre, glm::vec2(12.0f, 3.0f), 45.0f, 6.0f));
    return input;
}

}  // namespace scoop::navtest
