/*
 * Wraps a Detour mesh and query to find positions and paths on the walkable surface. The
 * constructor loads the built tile, or sets up an empty mesh if there is none or Detour rejects
 * it. FindPath uses Locate to snap both ends to polygons, searches the polygons between them, then
 * reduces these to corner points. Searches run in mesh coordinates, with ToMesh and ToGround
 * converting at the edges.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavPolyFlags.h"

namespace scoop {

// Detour can also be configured for 64-bit refs, which would not fit the 32-bit tile ref of the
// baked file.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the engine expects 32-bit poly refs");

namespace {

// Enough A* nodes to visit every polygon once, so that a long path never comes back partial
// for want of nodes (Detour's node indices are 16-bit).
int QueryNodeCount(int polygonCount) {
    // 300 polygons give the minimum of 2048, 5000 give 10000, and 40000 are capped at 65535.
    return std::clamp(polygonCount * 2, 2048, 65535);
}

}  // namespace

NavMesh::NavMesh(const NavBuildResult& built)
    : mesh(std::make_unique<dtNavMesh>()),
      query(std::make_unique<dtNavMeshQuery>()),
      filter(std::make_unique<dtQueryFilter>()),
      surfaceOffset(built.cellHeight),
      climb(built.agentMaxClimb) {
    // A polygon has to carry the walk flag to be searched; no flag rules one out.
    filter->setIncludeFlags(kNavPolyWalk);
    filter->setExcludeFlags(0);

    if (built.Built() && !built.tileData.empty()) {
        int size = static_cast<int>(built.tileData.size());
        auto* data = static_cast<unsigned char*>(dtAlloc(built.tileData.size(), DT_ALLOC_PERM));
        std::memcpy(data, built.tileData.data(), built.tileData.size());
        if (dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
            // Set only once Detour has accepted the tile, so the zero test below covers a missing
            // and a rejected mesh alike.
            polygonCount = built.polygonCount;
        } else {
            dtFree(data);
            // Starts over with a fresh object, because init runs again below.
            mesh = std::make_unique<dtNavMesh>();
            Debug::Log("navigation: the built mesh data was rejected; agents cannot move");
        }
    }
    if (polygonCount == 0) {
        // One tile slot and no tile: a valid mesh on which every search finds nothing.
        dtNavMeshParams params{};
        params.tileWidth = 1.0f;
        params.tileHeight = 1.0f;
        params.maxTiles = 1;
        params.maxPolys = 1;
        mesh->init(&params);
    }
    // The query keeps a plain pointer to the mesh. Both live on the heap, so moving a NavMesh
    // leaves that pointer valid.
    query->init(mesh.get(), QueryNodeCount(polygonCount));
}

NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

NavMesh::Location NavMesh::Locate(glm::vec3 groundPos, glm::vec3 halfExtents) const {
    Location found;
    if (IsEmpty()) return found;
    glm::vec3 centre = ToMesh(groundPos);
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when no polygon lies in the search box, so the ref is checked
    // too. A ref of 0 means nothing was found.
    if (dtStatusSucceed(query->findNearestPoly(&centre.x, &halfExtents.x, filter.get(), &ref, nearest)) &&
        ref != 0) {
        found.ref = ref;
        found.meshPos = glm::vec3(nearest[0], nearest[1], nearest[2]);
    }
    return found;
}

std::vector<glm::vec3> NavMesh::FindPath(glm::vec3 from, glm::vec3 to) const {
    Location start = Locate(from, searchExtents);
    Location end = Locate(to, searchExtents);
    // An empty mesh ends here as well, so the path buffer below has room for at least one polygon.
    if (start.ref == 0 || end.ref == 0) return {};

    // No shortest path visits a polygon twice.
    std::vector<dtPolyRef> path(static_cast<size_t>(polygonCount));
    int pathCount = 0;
    dtStatus status = query->findPath(start.ref, end.ref, &start.meshPos.x, &end.meshPos.x, filter.get(),
                                      path.data(), &pathCount, polygonCount);
    // A partial path ends at the polygon nearest the goal instead of the goal's own.
    if (dtStatusFailed(status) || pathCount == 0 || path[static_cast<size_t>(pathCount - 1)] != end.ref) return {};

    // Room for two corners per polygon plus both ends: 10 polygons allow 22.
    int maxCorners = pathCount * 2 + 2;
    std::vector<float> corners(static_cast<size_t>(maxCorners) * 3);
    int cornerCount = 0;
    // The null arguments skip the corner flags and polygon refs, as only positions are returned.
    status = query->findStraightPath(&start.meshPos.x, &end.meshPos.x, path.data(), pathCount, corners.data(),
                                     nullptr, nullptr, &cornerCount, maxCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return {};
    std::vector<glm::vec3> out;
    out.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &corners[static_cast<size_t>(i) * 3];
        out.push_back(ToGround(glm::vec3(c[0], c[1], c[2])));
    }
    return out;
}

}  // namespace scoop
