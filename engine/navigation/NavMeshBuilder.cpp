#include "engine/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/NavBuildGrid.h"

namespace scoop {
namespace {

glm::vec3 TurnAboutUp(glm::vec3 v, float yawDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)) * v;
}

void AddTriangle(NavGroundMesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
    for (const glm::vec3& v : {a, b, c}) {
        mesh.tris.push_back(static_cast<int>(mesh.verts.size() / 3));
        mesh.verts.insert(mesh.verts.end(), {v.x, v.y, v.z});
    }
}

NavGroundMesh CollectGround(const NavBuildInput& input) {
    NavGroundMesh mesh;
    for (const NavGroundPiece& piece : input.ground) {
        glm::vec3 hx = TurnAboutUp({piece.size.x * 0.5f, 0.0f, 0.0f}, piece.yawDegrees);
        glm::vec3 hz = TurnAboutUp({0.0f, 0.0f, piece.size.y * 0.5f}, piece.yawDegrees);
        glm::vec3 c = piece.centre;
        AddTriangle(mesh, c - hx - hz, c + hx - hz, c + hx + hz);
        AddTriangle(mesh, c - hx - hz, c + hx + hz, c - hx + hz);
    }
    for (size_t i = 0; i + 2 < input.triangles.size(); i += 3) {
        AddTriangle(mesh, input.triangles[i], input.triangles[i + 1], input.triangles[i + 2]);
    }
    return mesh;
}

// Recast's rcCalcBounds.
void CalcBounds(const NavGroundMesh& ground, float* bmin, float* bmax) {
    for (int k = 0; k < 3; ++k) bmin[k] = bmax[k] = ground.verts[static_cast<size_t>(k)];
    for (size_t i = 3; i < ground.verts.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], ground.verts[i + static_cast<size_t>(k)]);
            bmax[k] = std::max(bmax[k], ground.verts[i + static_cast<size_t>(k)]);
        }
    }
}

// Even-odd crossing test in x/z, as Recast tests cell centres against a footprint.
bool OutlineContains(const std::vector<glm::vec2>& outline, glm::vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Whether a cell centre of the grid lies inside the footprint, tested as Recast's marking
// tests them: centres at bmin + (i + 0.5) * cs, within the footprint's bounds and the grid.
bool CoversACellCentre(const std::vector<glm::vec2>& outline, const NavBuildGrid& cfg) {
    glm::vec2 lo = outline[0];
    glm::vec2 hi = outline[0];
    for (glm::vec2 p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const int x0 = std::max(0, static_cast<int>((lo.x - cfg.bmin[0]) / cfg.cs));
    const int x1 = std::min(cfg.width - 1, static_cast<int>((hi.x - cfg.bmin[0]) / cfg.cs));
    const int z0 = std::max(0, static_cast<int>((lo.y - cfg.bmin[2]) / cfg.cs));
    const int z1 = std::min(cfg.height - 1, static_cast<int>((hi.y - cfg.bmin[2]) / cfg.cs));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 centre(cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs,
                                   cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs);
            if (OutlineContains(outline, centre)) return true;
        }
    }
    return false;
}

// A convex outline moved out by `by` along every edge's normal, either winding.
std::vector<glm::vec2> Grown(const std::vector<glm::vec2>& outline, float by) {
    float twiceArea = 0.0f;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        twiceArea += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    }
    const float outward = twiceArea >= 0.0f ? 1.0f : -1.0f;
    auto normal = [&](glm::vec2 a, glm::vec2 b) {
        const glm::vec2 d = b - a;
        const float len = glm::length(d);
        return len > 0.0f ? outward * glm::vec2(d.y, -d.x) / len : glm::vec2(0.0f);
    };
    std::vector<glm::vec2> out;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 before = normal(outline[(i + n - 1) % n], outline[i]);
        const glm::vec2 after = normal(outline[i], outline[(i + 1) % n]);
        const float meet = 1.0f + glm::dot(before, after);
        // A corner turning back on itself (or a repeated point) moves along one normal only.
        out.push_back(outline[i] + (meet > 0.1f ? (before + after) * (by / meet) : after * by));
    }
    return out;
}

}  // namespace

NavBuildResult NavBuildOutcome(const NavBuildSettings& settings, NavBuildResult::Status status, std::string message) {
    NavBuildResult result;
    result.status = status;
    result.message = "navigation: " + std::move(message);
    result.cellHeight = settings.cellHeight;
    result.agentMaxClimb = settings.agentMaxClimb;
    return result;
}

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

float NavMeshBuilder::AgentRadius(const NavBuildInput& input, const NavBuildSettings& settings) {
    return input.agentRadius > 0.0f ? input.agentRadius : settings.agentRadius;
}

NavBuildResult NavMeshBuilder::Build(const NavBuildInput& input, const NavBuildSettings& given) {
    NavBuildSettings settings = given;
    settings.agentRadius = AgentRadius(input, given);
    NavGroundMesh ground = CollectGround(input);
    if (ground.TriangleCount() == 0) {
        return NavBuildOutcome(settings, NavBuildResult::Status::NoGround, "no walkable ground; agents cannot move");
    }

    NavBuildGrid cfg;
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
    CalcBounds(ground, cfg.bmin, cfg.bmax);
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
            return NavBuildOutcome(settings, NavBuildResult::Status::Failed,
                           "the walkable ground is too large or not finite; no mesh built");
        }
    }
    if (!std::isfinite(cfg.bmin[1]) || !std::isfinite(cfg.bmax[1])) {
        return NavBuildOutcome(settings, NavBuildResult::Status::Failed, "the walkable ground height is not finite");
    }
    // Recast's rcCalcGridSize.
    cfg.width = static_cast<int>((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs + 0.5f);
    cfg.height = static_cast<int>((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs + 0.5f);
    // Recast blocks the cells whose centres a footprint covers, so one narrower than a cell (a
    // lamp post, a thin wall) can fall between centres and leave the ground walkable. A
    // footprint that covers no centre is grown by half a cell's diagonal, which makes it cover
    // at least one, and erosion then widens it by the agent radius as it does every footprint;
    // the others are left exactly as they are.
    NavBuildInput grown;
    const NavBuildInput* use = &input;
    for (size_t i = 0; i < input.obstacles.size(); ++i) {
        const NavObstacle& o = input.obstacles[i];
        if (o.outline.size() < 3 || CoversACellCentre(o.outline, cfg)) continue;
        if (use == &input) {
            grown = input;
            use = &grown;
        }
        constexpr float kHalfDiagonal = 0.7072f;  // of a cell, a little over sqrt(2) / 2
        grown.obstacles[i].outline = Grown(o.outline, cfg.cs * kHalfDiagonal);
    }
    return RunRecast(*use, settings, cfg, ground);
}

}  // namespace scoop

