#include "engine/navigation/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace scoop {
namespace {

// As dtCreateNavMeshData lays the arrays out: each one after the last, padded to four bytes.
constexpr uint64_t Align4(uint64_t n) {
    return (n + 3) & ~uint64_t{3};
}

// Far past any town, well inside the range where Detour's float-to-int tile lookups hold.
constexpr float kMaxCoordinate = 1.0e6f;
// Polygon and vertex indices are 16-bit inside a tile.
constexpr int kMaxIndexed = 65535;

template <class T>
T At(const unsigned char* data, uint64_t offset) {
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

bool Finite(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

struct Layout {
    uint64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
};

Layout LayoutOf(const dtMeshHeader& h) {
    Layout l{};
    l.verts = Align4(sizeof(dtMeshHeader));
    l.polys = l.verts + Align4(uint64_t{12} * static_cast<uint64_t>(h.vertCount));
    l.links = l.polys + Align4(sizeof(dtPoly) * static_cast<uint64_t>(h.polyCount));
    l.detailMeshes = l.links + Align4(sizeof(dtLink) * static_cast<uint64_t>(h.maxLinkCount));
    l.detailVerts = l.detailMeshes + Align4(sizeof(dtPolyDetail) * static_cast<uint64_t>(h.detailMeshCount));
    l.detailTris = l.detailVerts + Align4(uint64_t{12} * static_cast<uint64_t>(h.detailVertCount));
    l.bvTree = l.detailTris + Align4(uint64_t{4} * static_cast<uint64_t>(h.detailTriCount));
    l.offMesh = l.bvTree + Align4(sizeof(dtBVNode) * static_cast<uint64_t>(h.bvNodeCount));
    l.end = l.offMesh + Align4(sizeof(dtOffMeshConnection) * static_cast<uint64_t>(h.offMeshConCount));
    return l;
}

std::string HeaderProblem(const dtMeshHeader& h) {
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "not Detour tile data of this version";
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "not the one tile at the grid's origin";
    if (h.polyCount <= 0 || h.polyCount > kMaxIndexed) return "polygon count out of range";
    if (h.vertCount < 3 || h.vertCount > kMaxIndexed) return "vertex count out of range";
    if (h.maxLinkCount <= 0) return "no room for links";
    if (h.detailMeshCount != h.polyCount) return "not one detail mesh per polygon";
    if (h.detailVertCount < 0 || h.detailTriCount <= 0 || h.bvNodeCount < 0)
        return "detail or tree count out of range";
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
        return "off-mesh links, which no baked mesh has";
    for (float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor}) {
        if (!Finite(v) || v < 0.0f) return "agent sizes or tree scale out of range";
    }
    if (h.bvNodeCount > 0 && !(h.bvQuantFactor > 0.0f)) return "tree scale out of range";
    for (int i = 0; i < 3; ++i) {
        if (!Finite(h.bmin[i]) || !Finite(h.bmax[i]) || h.bmin[i] > h.bmax[i]) return "bounds out of range";
    }
    // Detour divides by the tile's width and depth to find tiles.
    if (!(h.bmax[0] > h.bmin[0]) || !(h.bmax[2] > h.bmin[2])) return "a tile without area";
    return {};
}

std::string PolygonProblem(const unsigned char* data, const Layout& l, const dtMeshHeader& h) {
    for (int i = 0; i < h.polyCount; ++i) {
        const auto p = At<dtPoly>(data, l.polys + sizeof(dtPoly) * static_cast<uint64_t>(i));
        const std::string which = "polygon " + std::to_string(i) + ": ";
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return which + "corner count out of range";
        if (p.getType() != DT_POLYTYPE_GROUND) return which + "not ground";
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return which + "corner index out of range";
            // 0: a wall; the external-link bit: a border towards tiles that a one-tile mesh
            // does not have; otherwise one more than a neighbour's index.
            const unsigned short n = p.neis[k];
            if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount)
                return which + "neighbour index out of range";
        }
        const auto d =
            At<dtPolyDetail>(data, l.detailMeshes + sizeof(dtPolyDetail) * static_cast<uint64_t>(i));
        if (d.triCount == 0 ||
            uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
            uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount)) {
            return which + "detail mesh out of range";
        }
        // Detour finds the point of a polygon nearest one outside it on the boundary edges of its
        // detail triangles, and has none to return when no edge is marked as one.
        bool boundary = false;
        for (int t = 0; t < d.triCount; ++t) {
            const uint64_t at = l.detailTris + 4 * (uint64_t{d.triBase} + static_cast<uint64_t>(t));
            for (int m = 0; m < 3; ++m) {
                if (data[at + static_cast<uint64_t>(m)] >= p.vertCount + d.vertCount)
                    return which + "detail triangle index out of range";
                boundary = boundary || ((data[at + 3] >> (2 * m)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        if (!boundary) return which + "no boundary edge in its detail mesh";
    }
    return {};
}

// Walks from polygon to polygon (rays, path corridors) cross an edge into the neighbour it names
// and go on from there; a polygon that is its own neighbour, or one whose neighbour does not lead
// back over the same edge, sends them round for ever.
std::string NeighbourProblem(const unsigned char* data, const Layout& l, const dtMeshHeader& h) {
    auto poly = [&](int i) { return At<dtPoly>(data, l.polys + sizeof(dtPoly) * static_cast<uint64_t>(i)); };
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly a = poly(i);
        for (int j = 0; j < a.vertCount; ++j) {
            const unsigned short n = a.neis[j];
            if (n == 0 || (n & DT_EXT_LINK)) continue;
            const int other = n - 1;
            const std::string which = "polygon " + std::to_string(i) + ": ";
            if (other == i) return which + "its own neighbour";
            const dtPoly b = poly(other);
            const unsigned short from = a.verts[j], to = a.verts[(j + 1) % a.vertCount];
            bool back = false;
            for (int k = 0; k < b.vertCount && !back; ++k) {
                back = b.neis[k] == i + 1 && b.verts[k] == to && b.verts[(k + 1) % b.vertCount] == from;
            }
            if (!back)
                return which + "neighbour " + std::to_string(other) +
                       " does not lead back over the same edge";
        }
    }
    return {};
}

std::string TreeProblem(const unsigned char* data, const Layout& l, const dtMeshHeader& h) {
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto n = At<dtBVNode>(data, l.bvTree + sizeof(dtBVNode) * static_cast<uint64_t>(i));
        // A leaf names a polygon; an inner node how many nodes to skip past its subtree.
        if (n.i >= 0 ? n.i >= h.polyCount : -static_cast<int64_t>(n.i) > h.bvNodeCount - i)
            return "tree node " + std::to_string(i) + " out of range";
    }
    return {};
}

}  // namespace

std::string NavTileCheck::Problem(const unsigned char* data, std::size_t size) {
    if (size < sizeof(dtMeshHeader)) return "tile shorter than its header";
    const auto h = At<dtMeshHeader>(data, 0);
    if (std::string p = HeaderProblem(h); !p.empty()) return p;
    const Layout l = LayoutOf(h);
    if (l.end != size) return "the tile's counts do not add up to its size";
    const auto vertsOk = [&](uint64_t start, int count) {
        for (uint64_t i = 0; i < uint64_t{3} * static_cast<uint64_t>(count); ++i) {
            if (!Finite(At<float>(data, start + 4 * i))) return false;
        }
        return true;
    };
    if (!vertsOk(l.verts, h.vertCount) || !vertsOk(l.detailVerts, h.detailVertCount))
        return "a vertex out of range";
    if (std::string p = PolygonProblem(data, l, h); !p.empty()) return p;
    if (std::string p = NeighbourProblem(data, l, h); !p.empty()) return p;
    return TreeProblem(data, l, h);
}

}  // namespace scoop
