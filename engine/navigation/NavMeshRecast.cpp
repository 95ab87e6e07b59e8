/*
 * Runs the Recast stages over a prepared grid and packs the outcome into a Detour tile. Ground
 * triangles become a solid height field, then a compact one from which footprints and the agent
 * radius are cut, then regions, contours, polygons and a detail mesh. Each stage reads what
 * earlier ones left, so the order is fixed. The first failure ends the build with a message naming
 * the stage.
 */
#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <memory>

#include "engine/navigation/NavBuildGrid.h"
#include "engine/navigation/NavPolyFlags.h"

namespace scoop {
namespace {

// Each Recast type has its own free function, so one overload per type lets RecastPtr release them
// on early returns too.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

}  // namespace

NavBuildResult RunRecast(const NavBuildInput& input, const NavBuildSettings& settings,
                         const NavBuildGrid& cfg, const NavGroundMesh& ground) {
    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed,
                               "could not allocate the height field");
    }
    // Triangles start unwalkable and marking raises only those within the slope limit. It judges
    // by the upward part of the normal, so corners must be ordered to face up, as AddTriangle
    // does.
    std::vector<unsigned char> areas(static_cast<size_t>(ground.TriangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, ground.verts.data(), ground.VertexCount(),
                            ground.tris.data(), ground.TriangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, ground.verts.data(), ground.VertexCount(), ground.tris.data(),
                              areas.data(), ground.TriangleCount(), *solid, cfg.walkableClimb)) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed, "could not rasterise the ground");
    }
    // This filter can make spans walkable, so it runs before the two that clear them; afterwards
    // it could undo their work. By default the climb is floor(0.9 / 0.2) = 4 cells and the height
    // ceil(2.0 / 0.2) = 10.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed,
                               "could not build the compact height field");
    }
    // Later stages read only the compact field, so this memory is given back before they allocate.
    solid.reset();

    // Footprints go before erosion so that walls keep the agent radius off as well as edges.
    // The surface sits up to a cell above the ground, hence the raised upper bound.
    int skipped = 0;
    for (const NavObstacle& obstacle : input.obstacles) {
        // Fewer than three corners enclose no area; the count ends up in the final message.
        if (obstacle.outline.size() < 3) {
            ++skipped;
            continue;
        }
        std::vector<float> verts;
        // The marking tests the outline in x/z only; the height range comes from the two bounds
        // passed separately.
        for (glm::vec2 p : obstacle.outline) verts.insert(verts.end(), {p.x, obstacle.minY, p.y});
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(obstacle.outline.size()), obstacle.minY,
                             obstacle.maxY + cfg.ch, RC_NULL_AREA, *chf);
    }
    // The radius is in cells, by default 0.6 / 0.3 = 2, so ground about two cells deep along edges
    // and footprints is lost.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed, "could not erode the walkable area");
    }

    // Watershed regions need the distance field first, and && stops if that fails; the monotone
    // way does without it. The area limits count cells, by default 8 * 8 = 64 and 20 * 20 = 400.
    bool regions = settings.monotoneRegions
                       ? rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)
                       : rcBuildDistanceField(&ctx, *chf) &&
                             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) return NavBuildOutcome(settings, NavBuildResult::Status::Failed, "could not build regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed, "could not build contours");
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed, "could not build polygons");
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed, "could not build the detail mesh");
    }
    // Caught here because dtCreateNavMeshData refuses a mesh without polygons, which would be
    // reported as Failed instead of NoGround.
    if (polys->npolys == 0) {
        return NavBuildOutcome(settings, NavBuildResult::Status::NoGround,
                               "no walkable ground left after cut-outs and erosion; agents cannot move");
    }

    // The default query filter passes only polygons with a flag set.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kNavPolyWalk;

    // These fields only point into polys and detail, so both must stay alive until
    // dtCreateNavMeshData has copied them.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // The tile takes these in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed,
                               "could not create the Detour mesh data");
    }
    NavBuildResult result = NavBuildOutcome(settings, NavBuildResult::Status::Built, "");
    result.tileData.assign(data, data + dataSize);
    // Detour allocated this buffer, so it goes back through dtFree, after the copy.
    dtFree(data);
    result.polygonCount = polys->npolys;
    result.message = "navigation: " + std::to_string(polys->npolys) + " polygons over " +
                     std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells";
    if (skipped > 0) {
        result.message += "; " + std::to_string(skipped) + " footprint(s) with under 3 corners skipped";
    }
    return result;
}

}  // namespace scoop
