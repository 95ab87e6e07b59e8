/*
 * Answers where the nearest mesh point is, whether a point lies on the mesh and how long a path
 * runs, giving nullopt or false when the lookup finds nothing.
 */
#include "engine/navigation/NavMesh.h"

#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

// Queries of a navigation mesh built on Locate and FindPath.

namespace scoop {

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 pos) const {
    Location at = Locate(pos, searchExtents);
    if (at.ref == 0) return std::nullopt;
    return ToGround(at.meshPos);
}

bool NavMesh::IsOnMesh(glm::vec3 pos, float tolerance) const {
    Location at = Locate(pos, glm::vec3(tolerance, climb, tolerance));
    if (at.ref == 0) return false;
    // The search box is square, so an offset of 0.3 in both x and z fits a tolerance of 0.4 but
    // fails here at about 0.42.
    glm::vec2 across(at.meshPos.x - pos.x, at.meshPos.z - pos.z);
    return glm::length(across) <= tolerance;
}

std::optional<float> NavMesh::PathLength(glm::vec3 from, glm::vec3 to) const {
    const std::vector<glm::vec3> corners = FindPath(from, to);
    if (corners.empty()) return std::nullopt;
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace scoop
