/*
 * Builds navigation mesh data in the browser by flattening the build input into plain arrays for
 * the navigation module. RunRecast packs the settings, grid values and obstacle outlines, makes
 * one build call and turns its status into a result: built, no ground, or failed with the step
 * that stopped it. On success a second call fetches the tile bytes, whose size only the first call
 * reports, so the two must run in that order.
 */
#include <cstring>
#include <string>
#include <vector>

#include "engine/navigation/NavBuildGrid.h"
#include "engine/navigation/web/NavBridge.h"

namespace scoop {

NavBuildResult RunRecast(const NavBuildInput& input, const NavBuildSettings& settings,
                         const NavBuildGrid& cfg, const NavGroundMesh& ground) {
    // The bridge sees positions, not names, so the order here must match what it reads; the same
    // goes for the integers below.
    const float floats[15] = {cfg.cs,
                              cfg.ch,
                              cfg.walkableSlopeAngle,
                              cfg.maxSimplificationError,
                              cfg.detailSampleDist,
                              cfg.detailSampleMaxError,
                              cfg.bmin[0],
                              cfg.bmin[1],
                              cfg.bmin[2],
                              cfg.bmax[0],
                              cfg.bmax[1],
                              cfg.bmax[2],
                              settings.agentHeight,
                              settings.agentRadius,
                              settings.agentMaxClimb};
    const int ints[10] = {cfg.width,           cfg.height,
                          cfg.walkableHeight,  cfg.walkableClimb,
                          cfg.walkableRadius,  cfg.maxEdgeLen,
                          cfg.minRegionArea,   cfg.mergeRegionArea,
                          cfg.maxVertsPerPoly, settings.monotoneRegions ? 1 : 0};
    // Per footprint: minY, maxY, corner count (as its bits), then x, z per corner.
    std::vector<float> obstacles;
    int obstacleCount = 0;
    int skipped = 0;
    for (const NavObstacle& o : input.obstacles) {
        if (o.outline.size() < 3) {
            // Fewer than three corners enclose no area. Such an outline is left out of both the
            // count and the data, and a successful build mentions it in its message.
            ++skipped;
            continue;
        }
        ++obstacleCount;
        obstacles.push_back(o.minY);
        obstacles.push_back(o.maxY);
        obstacles.push_back(0.0f);
        const int corners = static_cast<int>(o.outline.size());
        static_assert(sizeof(int) == sizeof(float));
        // The count's bits go unchanged into the slot just pushed, which keeps the array all
        // floats; a footprint with four corners takes 3 + 4 * 2 = 11 of them.
        std::memcpy(&obstacles.back(), &corners, sizeof corners);
        for (glm::vec2 p : o.outline) {
            obstacles.push_back(p.x);
            obstacles.push_back(p.y);
        }
    }
    obstacles.push_back(0.0f);  // never empty, so data() is a real pointer
    int tileSize = 0;
    int polygons = 0;
    const int status = scoop_nav_recast(ground.verts.data(), ground.VertexCount(), ground.tris.data(),
                                        ground.TriangleCount(), obstacles.data(), obstacleCount, floats, ints,
                                        &tileSize, &polygons);
    static const char* const kFailedStep[] = {"could not allocate the height field",
                                              "could not rasterise the ground",
                                              "could not build the compact height field",
                                              "could not erode the walkable area",
                                              "could not build regions",
                                              "could not build contours",
                                              "could not build polygons",
                                              "could not build the detail mesh",
                                              "could not create the Detour mesh data"};
    if (status == 1) {
        return NavBuildOutcome(settings, NavBuildResult::Status::NoGround,
                               "no walkable ground left after cut-outs and erosion; agents cannot move");
    }
    if (status != 0) {
        // Failed steps start at status 2: 2 gives step 0, the height field, and 10 gives step 8,
        // the Detour data. A negative status or one above 10 gets the general message.
        const int step = status - 2;
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed,
                               step >= 0 && step < 9 ? kFailedStep[step] : "the navigation module failed");
    }
    NavBuildResult result = NavBuildOutcome(settings, NavBuildResult::Status::Built, "");
    result.tileData.resize(static_cast<size_t>(tileSize));
    // The bridge gets a bare pointer and no size, so the buffer must already be tileSize bytes
    // long.
    scoop_nav_take_tile(result.tileData.data());
    result.polygonCount = polygons;
    result.message = "navigation: " + std::to_string(polygons) + " polygons over " +
                     std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells";
    if (skipped > 0) {
        result.message += "; " + std::to_string(skipped) + " footprint(s) with under 3 corners skipped";
    }
    return result;
}

}  // namespace scoop
