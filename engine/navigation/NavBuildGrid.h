#pragma once

#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuilder.h"

namespace scoop {

// Recast's configuration for one build, in cells, worked out from the settings and the ground
// the same way on every platform.
struct NavBuildGrid {
    float cs = 0.0f;
    float ch = 0.0f;
    float walkableSlopeAngle = 0.0f;
    int walkableHeight = 0;
    int walkableClimb = 0;
    int walkableRadius = 0;
    int maxEdgeLen = 0;
    float maxSimplificationError = 0.0f;
    int minRegionArea = 0;
    int mergeRegionArea = 0;
    int maxVertsPerPoly = 0;
    float detailSampleDist = 0.0f;
    float detailSampleMaxError = 0.0f;
    float bmin[3] = {0.0f, 0.0f, 0.0f};
    float bmax[3] = {0.0f, 0.0f, 0.0f};
    int width = 0;
    int height = 0;
};

// Flat lists as Recast wants them; every triangle faces up so that either winding counts as
// ground and only the slope decides.
struct NavGroundMesh {
    std::vector<float> verts;
    std::vector<int> tris;

    int VertexCount() const { return static_cast<int>(verts.size() / 3); }
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
};

NavBuildResult NavBuildOutcome(const NavBuildSettings& settings, NavBuildResult::Status status,
                               std::string message);

// Recast's pipeline from the prepared ground to Detour tile data (NavMeshRecast.cpp).
NavBuildResult RunRecast(const NavBuildInput& input, const NavBuildSettings& settings,
                         const NavBuildGrid& grid, const NavGroundMesh& ground);

}  // namespace scoop
