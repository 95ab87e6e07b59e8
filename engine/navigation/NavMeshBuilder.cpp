#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/NavPolyFlags.h"

namespace scoop {
namespace {

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

glm::vec3 TurnAboutUp(glm::vec3 v, float yawDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)) * v;
}

// Flat lists as Recast wants them; every triangle faces up so that either winding counts
// as ground and only the slope decides.
struct GroundMesh {
    std::vector<float> verts;
    std::vector<int> tris;

    void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
        for (const glm::vec3& v : {a, b, c}) {
            tris.push_back(static_cast<int>(verts.size() / 3));
            verts.insert(verts.end(), {v.x, v.y, v.z});
        }
    }
    int VertexCount() const { return static_cast<int>(verts.size() / 3); }
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
};

GroundMesh CollectGround(const NavBuildInput& input) {
    GroundMesh mesh;
    for (const NavGroundPiece& piece : input.ground) {
        glm::vec3 hx = TurnAboutUp({piece.size.x * 0.5f, 0.0f, 0.0f}, piece.yawDegrees);
        glm::vec3 hz = TurnAboutUp({0.0f, 0.0f, piece.size.y * 0.5f}, piece.yawDegrees);
        glm::vec3 c = piece.centre;
        mesh.AddTriangle(c - hx - hz, c + hx - hz, c + hx + hz);
        mesh.AddTriangle(c - hx - hz, c + hx + hz, c - hx + hz);
    }
    for (size_t i = 0; i + 2 < input.triangles.size(); i += 3) {
        mesh.AddTriangle(input.triangles[i], input.triangles[i + 1], input.triangles[i + 2]);
    }
    return mesh;
}

NavBuildResult Outcome(const NavBuildSettings& settings, NavBuildResult::Status status, std::string message) {
    NavBuildResult result;
    result.status = status;
    result.message = "navigation: " + std::move(message);
    result.cellHeight = settings.cellHeight;
    result.agentMaxClimb = settings.agentMaxClimb;
    return result;
}

}  // namespace

NavObstacle NavObstacle::Box(glm::vec3 base, glm::vec2 size, float yawDegrees, float height) {
    NavObstacle box;
    glm::vec3 hx = TurnAboutUp({size.x * 0.5f, 0.0f, 0.0f}, yawDegrees);
    glm::vec3 hz = TurnAboutUp({0.0f, 0.0f, size.y * 0.5f}, yawDegrees);
    for (glm::vec3 corner : {base - hx - hz, base + hx - hz, base + hx + hz, base - hx + hz}) {
        box.outline.emplace_back(corner.x, corner.z);
    }
    box.minY = base.y;
    box.maxY = base.y + height;
    return box;
}

NavBuildResult NavMeshBuilder::Build(const NavBuildInput& input, const NavBuildSettings& settings) {
    GroundMesh ground = CollectGround(input);
    if (ground.TriangleCount() == 0) {
        return Outcome(settings, NavBuildResult::Status::NoGround, "no walkable ground; agents cannot move");
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlopeDegrees;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    cfg.minRegionArea = settings.regionMinSize * settings.regionMinSize;
    cfg.mergeRegionArea = settings.regionMergeSize * settings.regionMergeSize;
    cfg.maxVertsPerPoly = settings.vertsPerPoly;
    cfg.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * settings.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;
    rcCalcBounds(ground.verts.data(), ground.VertexCount(), cfg.bmin, cfg.bmax);
    // A cell of margin keeps a sliver of ground from making an empty grid; headroom lets the
    // walkable-height filter see free space above the highest ground.
    cfg.bmin[0] -= cfg.cs;
    cfg.bmin[2] -= cfg.cs;
    cfg.bmax[0] += cfg.cs;
    cfg.bmax[2] += cfg.cs;
    cfg.bmax[1] += settings.agentHeight;
    // A broken ground size (huge, infinite or NaN) must be refused here: Recast would try to
    // allocate the whole grid, and the float-to-int cell counts would overflow first.
    constexpr double kMaxCellsPerSide = 8192.0;
    for (int axis : {0, 2}) {
        const double cells = (static_cast<double>(cfg.bmax[axis]) - cfg.bmin[axis]) / cfg.cs;
        if (!std::isfinite(cfg.bmin[axis]) || !std::isfinite(cfg.bmax[axis]) || !(cells <= kMaxCellsPerSide)) {
            return Outcome(settings, NavBuildResult::Status::Failed,
                           "the walkable ground is too large or not finite; no mesh built");
        }
    }
    if (!std::isfinite(cfg.bmin[1]) || !std::isfinite(cfg.bmax[1])) {
        return Outcome(settings, NavBuildResult::Status::Failed, "the walkable ground height is not finite");
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Outcome(settings, NavBuildResult::Status::Failed, "could not allocate the height field");
    }
    std::vector<unsigned char> areas(static_cast<size_t>(ground.TriangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, ground.verts.data(), ground.VertexCount(),
                            ground.tris.data(), ground.TriangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, ground.verts.data(), ground.VertexCount(), ground.tris.data(),
                              areas.data(), ground.TriangleCount(), *solid, cfg.walkableClimb)) {
        return Outcome(settings, NavBuildResult::Status::Failed, "could not rasterise the ground");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return Outcome(settings, NavBuildResult::Status::Failed, "could not build the compact height field");
    }
    solid.reset();

    // Footprints go before erosion so that walls keep the agent radius off as well as edges.
    // The surface sits up to a cell above the ground, hence the raised upper bound.
    int skipped = 0;
    for (const NavObstacle& obstacle : input.obstacles) {
        if (obstacle.outline.size() < 3) {
            ++skipped;
            continue;
        }
        std::vector<float> verts;
        for (glm::vec2 p : obstacle.outline) verts.insert(verts.end(), {p.x, obstacle.minY, p.y});
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(obstacle.outline.size()), obstacle.minY,
                             obstacle.maxY + cfg.ch, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        return Outcome(settings, NavBuildResult::Status::Failed, "could not erode the walkable area");
    }

    bool regions = settings.monotoneRegions
                       ? rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)
                       : rcBuildDistanceField(&ctx, *chf) &&
                             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) return Outcome(settings, NavBuildResult::Status::Failed, "could not build regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Outcome(settings, NavBuildResult::Status::Failed, "could not build contours");
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return Outcome(settings, NavBuildResult::Status::Failed, "could not build polygons");
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return Outcome(settings, NavBuildResult::Status::Failed, "could not build the detail mesh");
    }
    if (polys->npolys == 0) {
        return Outcome(settings, NavBuildResult::Status::NoGround,
                       "no walkable ground left after cut-outs and erosion; agents cannot move");
    }

    // The default query filter passes only polygons with a flag set.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kNavPolyWalk;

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
        return Outcome(settings, NavBuildResult::Status::Failed, "could not create the Detour mesh data");
    }
    NavBuildResult result = Outcome(settings, NavBuildResult::Status::Built, "");
    result.tileData.assign(data, data + dataSize);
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
