// NavMesh over the browser's navigation module (the native one is NavMesh.cpp over Detour).

#include <algorithm>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/web/NavBridge.h"

namespace scoop {
namespace {

// As native: enough A* nodes to visit every polygon once.
int QueryNodeCount(int polygonCount) {
    // 100 polygons give 2048 nodes, 5000 give 10000, and 40000 are capped at 65535.
    return std::clamp(polygonCount * 2, 2048, 65535);
}

}  // namespace

NavMesh::NavMesh(const NavBuildResult& built) : surfaceOffset(built.cellHeight), climb(built.agentMaxClimb) {
    if (built.Built() && !built.tileData.empty()) {
        handle = scoop_nav_mesh_create(built.tileData.data(), static_cast<int>(built.tileData.size()),
                                       QueryNodeCount(built.polygonCount));
        if (handle != 0) {
            // Set only once the module has accepted the data, since FindPath sizes its buffers
            // from it.
            polygonCount = built.polygonCount;
        } else {
            Debug::Log("navigation: the built mesh data was rejected; agents cannot move");
        }
    }
}

NavMesh::~NavMesh() {
    if (handle != 0) scoop_nav_mesh_destroy(handle);
}

// The source is left with handle 0, so its destructor does not destroy the mesh this object now
// owns.
NavMesh::NavMesh(NavMesh&& other) noexcept
    : handle(std::exchange(other.handle, 0)),
      polygonCount(std::exchange(other.polygonCount, 0)),
      surfaceOffset(other.surfaceOffset),
      climb(other.climb),
      searchExtents(other.searchExtents) {}

NavMesh& NavMesh::operator=(NavMesh&& other) noexcept {
    if (this != &other) {
        if (handle != 0) scoop_nav_mesh_destroy(handle);
        handle = std::exchange(other.handle, 0);
        polygonCount = std::exchange(other.polygonCount, 0);
        surfaceOffset = other.surfaceOffset;
        climb = other.climb;
        searchExtents = other.searchExtents;
    }
    return *this;
}

// Searches the box of halfExtents around groundPos. The query goes out in mesh space and meshPos
// stays in it, so callers can pass it straight back to the module. A ref of 0 means nothing was
// found, and meshPos is then not a result.
NavMesh::Location NavMesh::Locate(glm::vec3 groundPos, glm::vec3 halfExtents) const {
    Location found;
    if (IsEmpty() || handle == 0) return found;
    const glm::vec3 centre = ToMesh(groundPos);
    glm::vec3 nearest(0.0f);
    const unsigned int ref = scoop_nav_nearest(handle, &centre.x, &halfExtents.x, &nearest.x);
    if (ref != 0) {
        found.ref = ref;
        found.meshPos = nearest;
    }
    return found;
}

// Both ends are snapped to the mesh first, so the path joins the nearest mesh points rather than
// the exact points given. If either end has none, the result is empty.
std::vector<glm::vec3> NavMesh::FindPath(glm::vec3 from, glm::vec3 to) const {
    Location start = Locate(from, searchExtents);
    Location end = Locate(to, searchExtents);
    if (start.ref == 0 || end.ref == 0) return {};
    // No shortest path visits a polygon twice.
    const int maxPath = polygonCount;
    // For 10 polygons this leaves room for 22 corners, or 66 floats.
    const int maxCorners = maxPath * 2 + 2;
    std::vector<float> corners(static_cast<size_t>(maxCorners) * 3);
    const int count = scoop_nav_find_path(handle, start.ref, end.ref, &start.meshPos.x, &end.meshPos.x,
                                          maxPath, corners.data(), maxCorners);
    if (count <= 0) return {};
    std::vector<glm::vec3> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float* c = &corners[static_cast<size_t>(i) * 3];
        // Corners arrive in mesh space, while callers work at ground height.
        out.push_back(ToGround(glm::vec3(c[0], c[1], c[2])));
    }
    return out;
}

}  // namespace scoop
