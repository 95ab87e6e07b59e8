#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace scoop {

// Geometry of the generated primitives. Every one fits the unit cube around its origin, y up:
// box 1 x 1 x 1, sphere of diameter 1, cylinder and cone of diameter 1 and height 1 (the cone's
// apex up), plane 1 x 1 in xz facing +y, quad 1 x 1 in xy facing -z (towards a camera that
// looks along +z). Triangles wind so that cross(b - a, c - a) points out of the surface.
struct MeshData {
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

class PrimitiveMeshes {
public:
    static constexpr int kCount = 6;
    static MeshData Build(PrimitiveMesh mesh);
};

}  // namespace scoop
