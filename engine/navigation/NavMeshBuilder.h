#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace scoop {

// A walkable top rectangle. centre.y is the ground height; yaw turns it about +y the way
// glm::angleAxis(glm::radians(yawDegrees), up) does.
struct NavGroundPiece {
    glm::vec3 centre{0.0f};
    glm::vec2 size{0.0f};  // x and z extents before the turn
    float yawDegrees = 0.0f;
};

// A footprint cut out of the walkable ground (a building, a wall). The outline is convex, in x/z,
// either winding; ground whose height lies within [minY, maxY] under it is not walkable.
struct NavObstacle {
    std::vector<glm::vec2> outline;
    float minY = 0.0f;
    float maxY = 0.0f;

    // A box standing on base.y, `size` in x/z before the turn.
    static NavObstacle Box(glm::vec3 base, glm::vec2 size, float yawDegrees, float height);
};

struct NavBuildInput {
    std::vector<NavGroundPiece> ground;
    std::vector<glm::vec3> triangles;  // three corners per walkable triangle, either winding
    std::vector<NavObstacle> obstacles;
    // How far the scene wants agents kept off the footprints; 0 leaves it to the settings.
    float agentRadius = 0.0f;
};

// RecastDemo's defaults, in world units. Build time grows with the number of cells: a 200 x 200
// town with 60 buildings takes about 150 ms at cell size 0.3, 85 ms at 0.4 (bench/nav_bench).
struct NavBuildSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.6f;
    float agentMaxClimb = 0.9f;
    float agentMaxSlopeDegrees = 45.0f;
    int regionMinSize = 8;
    int regionMergeSize = 20;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    int vertsPerPoly = 6;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights
    // Monotone partitioning builds faster but gives long thin polygons.
    bool monotoneRegions = false;
};

struct NavBuildResult {
    enum class Status { Built, NoGround, Failed };

    Status status = Status::Failed;
    std::string message;                  // one line for the log: what was built, or why nothing was
    std::vector<unsigned char> tileData;  // Detour tile; empty unless Built
    int polygonCount = 0;
    float cellHeight = 0.2f;  // the mesh surface sits up to this far above the ground
    float agentMaxClimb = 0.9f;

    bool Built() const { return status == Status::Built; }
};

// Turns ground pieces and footprints into a Detour navigation mesh (one tile, one thread).
class NavMeshBuilder {
public:
    static NavBuildResult Build(const NavBuildInput& input, const NavBuildSettings& settings = {});
    // The radius the mesh keeps agents off footprints by: the input's, else the settings'.
    static float AgentRadius(const NavBuildInput& input, const NavBuildSettings& settings);
};

}  // namespace scoop
