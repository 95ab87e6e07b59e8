/*
 * Generates the primitives' vertices and indices from formulas. Build picks a shape; the shape
 * functions store vertices through Add and pass index triples to Triangle, which settles the
 * winding from the normals, so those normals must point outwards. Corners that differ in normal or
 * texture coordinates are separate vertices: box faces share none, and round shapes repeat their
 * first column at the seam.
 */
#include "app/PrimitiveMeshes.h"

#include <cmath>

namespace scoop {
namespace {

constexpr float kTau = 6.28318530718f;
// Few segments on purpose: the town is low-poly.
constexpr int kRoundSegments = 18;

using Vertex = MeshData::Vertex;

// Returns the new vertex's index. Indices have 16 bits, so a mesh must stay within 65536 vertices;
// the sphere, the largest here, has 11 * 19 = 209.
uint16_t Add(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

// Keeps a triangle only when it has area, wound so that it faces along its vertices' normals.
void Triangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The squared length of the cross product is compared, so no root is needed. This drops the
    // collapsed half of each quad at a cone's apex and at a sphere's poles.
    if (glm::dot(face, face) < 1e-12f) return;
    // The summed normals stand for the outward direction; swapping two corners reverses the
    // winding.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must go round the outline in order, because the quad is split along the diagonal
// from a to c.
void Quad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(m, a, b, c);
    Triangle(m, a, c, d);
}

// A flat face with normal n spanned by u and v (each of length 1), centred at c.
void Face(MeshData& m, Vec3 c, Vec3 n, Vec3 u, Vec3 v) {
    const uint16_t a = Add(m, c - 0.5f * u - 0.5f * v, n, {0.0f, 0.0f});
    const uint16_t b = Add(m, c + 0.5f * u - 0.5f * v, n, {1.0f, 0.0f});
    const uint16_t d = Add(m, c + 0.5f * u + 0.5f * v, n, {1.0f, 1.0f});
    const uint16_t e = Add(m, c - 0.5f * u + 0.5f * v, n, {0.0f, 1.0f});
    Quad(m, a, b, d, e);
}

MeshData Box() {
    MeshData m;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const Vec3 n = axes[i];
        const Vec3 u = axes[(i + 1) % 3];
        const Vec3 v = axes[(i + 2) % 3];
        // The cyclic axes give cross(u, v) = n, as y and z give x. The opposite face swaps u and v
        // to match its negated normal.
        Face(m, 0.5f * n, n, u, v);
        Face(m, -0.5f * n, -n, v, u);
    }
    return m;
}

void Disc(MeshData& m, float y, Vec3 n) {
    const uint16_t centre = Add(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    // The rim runs one step past the last segment, repeating the first point, so the fan below can
    // use i + 1 without wrapping.
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float a = kTau * static_cast<float>(i) / kRoundSegments;
        Add(m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        Triangle(m, centre, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1));
    }
}

// The side of a cylinder (topRadius 0.5) or cone (topRadius 0).
MeshData Round(float topRadius) {
    MeshData m;
    // The normal rises by the radius lost per unit of height. For a cone that is 0.5: (1, 0.5) is
    // perpendicular to the side's slant (-0.5, 1). For a cylinder it is 0.
    const float slope = 0.5f - topRadius;
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float u = static_cast<float>(i) / kRoundSegments;
        const float a = kTau * u;
        const Vec3 radial(std::cos(a), 0.0f, std::sin(a));
        const Vec3 n = glm::normalize(radial + Vec3(0.0f, slope, 0.0f));
        Add(m, radial * 0.5f + Vec3(0.0f, -0.5f, 0.0f), n, {u, 0.0f});
        // A cone's apex is repeated per segment so that each keeps its own normal.
        Add(m, radial * topRadius + Vec3(0.0f, 0.5f, 0.0f), n, {u, 1.0f});
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        // Vertices lie in bottom and top pairs, so column i starts at 2 * i and its right-hand
        // neighbour at b0 + 2.
        const auto b0 = static_cast<uint16_t>(first + 2 * i);
        Quad(m, b0, static_cast<uint16_t>(b0 + 2), static_cast<uint16_t>(b0 + 3), static_cast<uint16_t>(b0 + 1));
    }
    Disc(m, -0.5f, {0.0f, -1.0f, 0.0f});
    if (topRadius > 0.0f) Disc(m, 0.5f, {0.0f, 1.0f, 0.0f});
    return m;
}

MeshData Sphere() {
    MeshData m;
    constexpr int rings = 10;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        // phi goes from 0 at the bottom pole to pi at the top one, so v grows upwards.
        const float phi = v * kTau * 0.5f;
        for (int i = 0; i <= kRoundSegments; ++i) {
            const float u = static_cast<float>(i) / kRoundSegments;
            const float a = kTau * u;
            const Vec3 n(std::sin(phi) * std::cos(a), -std::cos(phi), std::sin(phi) * std::sin(a));
            Add(m, n * 0.5f, n, {u, v});
        }
    }
    const int row = kRoundSegments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i < kRoundSegments; ++i) {
            const auto a = static_cast<uint16_t>(r * row + i);
            Quad(m, a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1 + row), static_cast<uint16_t>(a + row));
        }
    }
    return m;
}

}  // namespace

MeshData PrimitiveMeshes::Build(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box: return Box();
        case PrimitiveMesh::Cylinder: return Round(0.5f);
        case PrimitiveMesh::Sphere: return Sphere();
        case PrimitiveMesh::Cone: return Round(0.0f);
        case PrimitiveMesh::Plane: {
            MeshData m;
            // u runs along x and v along z, so a road's pattern runs down its length.
            Face(m, Vec3(0.0f), {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
            return m;
        }
        case PrimitiveMesh::Quad: {
            MeshData m;
            // Here u runs along y and v along x, since cross(y, x) gives the -z normal.
            Face(m, Vec3(0.0f), {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
            return m;
        }
    }
    // Reached only by a value outside the enum.
    return Box();
}

}  // namespace scoop
