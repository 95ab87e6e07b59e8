/*
 * Builds each primitive mesh and checks its raw geometry, with no window or renderer involved. The
 * first test walks the enum as integers from zero up to kCount and holds the shapes to shared
 * rules on indices, size, normals and winding. The second fixes which way the two flat meshes
 * face.
 */
#include "app/PrimitiveMeshes.h"

#include <gtest/gtest.h>

namespace scoop::test {
namespace {

// The renderer culls back faces, so a triangle wound the wrong way vanishes from the screen.
TEST(PrimitiveMeshesTest, EveryTriangleFacesOutOfItsMeshAndFitsTheUnitCube) {
    for (int i = 0; i < PrimitiveMeshes::kCount; ++i) {
        SCOPED_TRACE(i);
        const MeshData m = PrimitiveMeshes::Build(static_cast<PrimitiveMesh>(i));
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (const auto& v : m.vertices) {
            EXPECT_LE(glm::abs(v.position.x), 0.5f + 1e-5f);
            EXPECT_LE(glm::abs(v.position.y), 0.5f + 1e-5f);
            EXPECT_LE(glm::abs(v.position.z), 0.5f + 1e-5f);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& c = m.vertices[m.indices[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            const Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
            // A flat mesh lies in a plane through the origin, so its face normal and centroid have
            // a dot product of zero, which cannot tell outward from inward.
            const bool flat = i == static_cast<int>(PrimitiveMesh::Plane) || i == static_cast<int>(PrimitiveMesh::Quad);
            if (!flat) {
                EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << t / 3 << " faces inwards";
            }
            // The winding must agree with the stored normal. A triangle without area fails too,
            // since its cross product is zero.
            EXPECT_GT(glm::dot(face, a.normal), 0.0f);
        }
    }
}

TEST(PrimitiveMeshesTest, PlaneLiesInXzFacingUpAndQuadFacesMinusZ) {
    struct Case {
        PrimitiveMesh mesh;
        Vec3 normal;
    };
    for (const Case c : {Case{PrimitiveMesh::Plane, {0, 1, 0}}, Case{PrimitiveMesh::Quad, {0, 0, -1}}}) {
        const MeshData m = PrimitiveMeshes::Build(c.mesh);
        for (const auto& v : m.vertices) {
            EXPECT_EQ(v.normal, c.normal);
            EXPECT_EQ(glm::dot(v.position, c.normal), 0.0f);
        }
    }
}

}  // namespace
}  // namespace scoop::test
