#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace scoop {

struct NavBuildResult;

// A built navigation mesh and the queries on it. Positions go in and come out at ground height;
// the Detour surface sits up to one cell height above the ground and that offset stays in here.
// A mesh built from no ground is empty: every query fails and nothing is on it.
class NavMesh {
public:
    explicit NavMesh(const NavBuildResult& built);
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    bool IsEmpty() const { return polygonCount == 0; }
    int PolygonCount() const { return polygonCount; }

    // Half extents of the box searched around a point for the nearest polygon
    // (NearestPoint, path ends, agent spawns and destinations).
    void SetSearchExtents(glm::vec3 halfExtents) { searchExtents = halfExtents; }
    glm::vec3 SearchExtents() const { return searchExtents; }

    std::optional<glm::vec3> NearestPoint(glm::vec3 pos) const;
    // True when pos is over a polygon (within `tolerance` across, the climb height up or down).
    bool IsOnMesh(glm::vec3 pos, float tolerance = 0.05f) const;
    // Length of the shortest path when a complete one exists between the points' nearest
    // polygons; empty when they are not connected or either point is far from the mesh.
    std::optional<float> PathLength(glm::vec3 from, glm::vec3 to) const;
    bool Connected(glm::vec3 from, glm::vec3 to) const { return PathLength(from, to).has_value(); }
    // The corners of that shortest path, from the start to the goal, at ground height; empty
    // when there is no complete path.
    std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;

private:
    friend class NavWorld;

    using PolyRef = unsigned int;  // dtPolyRef in a 32-bit-ref build
    struct Location {
        PolyRef ref = 0;
        glm::vec3 meshPos{0.0f};  // on the Detour surface
    };

    Location Locate(glm::vec3 groundPos, glm::vec3 halfExtents) const;
    glm::vec3 ToMesh(glm::vec3 groundPos) const { return groundPos + glm::vec3(0.0f, surfaceOffset, 0.0f); }
    glm::vec3 ToGround(glm::vec3 meshPos) const { return meshPos - glm::vec3(0.0f, surfaceOffset, 0.0f); }

    std::unique_ptr<dtNavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery> query;
    std::unique_ptr<dtQueryFilter> filter;
    int polygonCount = 0;
    float surfaceOffset = 0.0f;
    float climb = 0.0f;
    glm::vec3 searchExtents{2.0f, 4.0f, 2.0f};
};

}  // namespace scoop
