// Navigation meshes baked beside the level scenes: the game must walk the same paths on them as
// on a mesh built at level start, and build after all (saying so once) when the bake is missing,
// damaged or made from other ground and footprints.

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/core/Debug.h"
#include "engine/navigation/BakedNavMesh.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "state/GameComponents.h"
#include "support/TempDir.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";

std::vector<unsigned char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Detour tile up to its bounding-volume tree, and the tree's leaves (each polygon's box) in
// polygon order. Detour sorts the boxes with the C library's qsort, which is not stable: the
// browser's C library puts boxes with equal corners in another order, so the inner nodes of a
// tile built there differ from the baked one's while every polygon's box is the same.
struct TileParts {
    std::vector<unsigned char> beforeTree;
    std::vector<std::array<unsigned short, 6>> leaves;
    bool operator==(const TileParts&) const = default;
};

TileParts Parts(const std::vector<unsigned char>& tile) {
    TileParts parts;
    dtMeshHeader header;
    if (tile.size() < sizeof header) return parts;
    std::memcpy(&header, tile.data(), sizeof header);
    const size_t treeBytes = sizeof(dtBVNode) * static_cast<size_t>(header.bvNodeCount);
    const size_t tail = treeBytes + sizeof(dtOffMeshConnection) * static_cast<size_t>(header.offMeshConCount);
    if (tail > tile.size()) return parts;
    const size_t treeStart = tile.size() - tail;
    parts.beforeTree.assign(tile.begin(), tile.begin() + static_cast<std::ptrdiff_t>(treeStart));
    parts.leaves.resize(static_cast<size_t>(header.polyCount));
    for (int n = 0; n < header.bvNodeCount; ++n) {
        dtBVNode node;
        std::memcpy(&node, tile.data() + treeStart + sizeof node * static_cast<size_t>(n), sizeof node);
        if (node.i < 0 || node.i >= header.polyCount) continue;  // an inner node, or nonsense
        parts.leaves[static_cast<size_t>(node.i)] = {node.bmin[0], node.bmin[1], node.bmin[2],
                                                     node.bmax[0], node.bmax[1], node.bmax[2]};
    }
    return parts;
}

nlohmann::json* FirstHouse(nlohmann::json& nodes) {
    for (auto& node : nodes) {
        if (node.value("template", "") == "House" && node.contains("position")) return &node;
        if (node.contains("children")) {
            if (nlohmann::json* found = FirstHouse(node["children"])) return found;
        }
    }
    return nullptr;
}

class BakedNavMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineComponents();
        RegisterGameComponents();
        std::string error;
        ASSERT_TRUE(MaterialLibrary::Load(kContent / "materials.json", error)) << error;
    }

    std::unique_ptr<Scene> Load(const fs::path& file) {
        SceneLoader loader(templates);
        std::string error;
        auto scene = loader.LoadFile(file, 0, error);
        EXPECT_TRUE(scene) << error;
        return scene;
    }
    static fs::path Level(int n) {
        return kContent / "scenes" / ((n < 10 ? "level_0" : "level_") + std::to_string(n) + ".json");
    }
    // Places a path should run between: the truck's start and every piece of trash.
    static std::vector<Vec3> Waypoints(Scene& scene) {
        std::vector<Vec3> out;
        if (Node* truck = scene.FindPath("Truck")) out.push_back(truck->Position());
        for (const Node* piece : scene.FindAllWithTag("Garbage")) out.push_back(piece->Position());
        return out;
    }

    TemplateLibrary templates{kContent / "templates"};
};

TEST_F(BakedNavMeshTest, LevelsWalkTheSamePathsOnTheBakedMeshAsOnAFreshBuild) {
    for (int level : {1, 9, 17, 24}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto scene = Load(Level(level));
        ASSERT_TRUE(scene);
        const NavBuildInput input = NavigationSystem::GatherSources(*scene);
        const NavBuildSettings settings;
        const NavBuildResult built = NavMeshBuilder::Build(input, settings);
        ASSERT_TRUE(built.Built()) << built.message;
        NavBuildResult baked;
        std::string why;
        ASSERT_TRUE(BakedNavMesh::Read(BakedNavMesh::PathFor(Level(level)), BakedNavMesh::SourceHash(input, settings),
                                       settings, baked, why))
            << why << " (regenerate with tools/levelgen/levelgen.py)";
        const TileParts bakedParts = Parts(baked.tileData);
        EXPECT_FALSE(bakedParts.beforeTree.empty());
        EXPECT_TRUE(bakedParts == Parts(built.tileData));
#ifndef __EMSCRIPTEN__
        // Here the bake is this very build, to the byte.
        EXPECT_EQ(baked.tileData, built.tileData);
#endif
        EXPECT_EQ(baked.polygonCount, built.polygonCount);

        const NavMesh fresh(built);
        const NavMesh loaded(baked);
        const std::vector<Vec3> points = Waypoints(*scene);
        ASSERT_GT(points.size(), 10u);
        int paths = 0;
        for (size_t i = 1; i < points.size(); i += 3) {
            const std::vector<Vec3> a = fresh.FindPath(points[0], points[i]);
            const std::vector<Vec3> b = loaded.FindPath(points[0], points[i]);
            ASSERT_EQ(a.size(), b.size()) << "to waypoint " << i;
            for (size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k], b[k]) << "corner " << k << " to waypoint " << i;
            paths += a.empty() ? 0 : 1;
        }
        EXPECT_GT(paths, 0);
    }
}

// A copy of level 1 and its bake in a scratch content folder, spoilt in the ways of the table.
TEST_F(BakedNavMeshTest, AMissingDamagedOrStaleBakeIsBuiltInsteadWithOneLogLine) {
    const nlohmann::json level = nlohmann::json::parse(std::ifstream(Level(1)));
    const std::vector<unsigned char> bake = ReadBytes(BakedNavMesh::PathFor(Level(1)));
    ASSERT_FALSE(bake.empty());
    struct Case {
        const char* what;
        std::function<void(nlohmann::json& scene, std::vector<unsigned char>& bytes, bool& write)> spoil;
        const char* reason;  // empty: the bake is used, nothing logged
    };
    const Case cases[] = {
        {"as baked", [](nlohmann::json&, std::vector<unsigned char>&, bool&) {}, ""},
        {"missing", [](nlohmann::json&, std::vector<unsigned char>&, bool& write) { write = false; }, "missing"},
        {"cut short", [](nlohmann::json&, std::vector<unsigned char>& b, bool&) { b.resize(b.size() / 2); },
         "tile size"},
        {"not a mesh set", [](nlohmann::json&, std::vector<unsigned char>& b, bool&) { b[3] = 'X'; }, "version 1"},
        {"tile scribbled on",
         [](nlohmann::json&, std::vector<unsigned char>& b, bool&) { b[48] ^= 0xff; }, "Detour data"},
        {"a house moved",
         [](nlohmann::json& scene, std::vector<unsigned char>&, bool&) {
             nlohmann::json* house = FirstHouse(scene["nodes"]);
             ASSERT_NE(house, nullptr) << "no house in level 1";
             (*house)["position"][0] = (*house)["position"][0].get<double>() + 1.0;
         },
         "other navigation sources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir("bakes");
        nlohmann::json scene = level;
        std::vector<unsigned char> bytes = bake;
        bool write = true;
        c.spoil(scene, bytes, write);
        const fs::path file = dir.Write("scenes/level_01.json", scene.dump());
        if (write) {
            std::ofstream(BakedNavMesh::PathFor(file), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        auto loaded = Load(file);
        ASSERT_TRUE(loaded);
        const NavBuildResult fresh = NavMeshBuilder::Build(NavigationSystem::GatherSources(*loaded));

        LogCapture log;
        NavigationSystem system;
        const NavMesh& mesh = system.World(*loaded).Mesh();
        EXPECT_EQ(mesh.PolygonCount(), fresh.polygonCount) << "the mesh is the scene's own either way";
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("level_01.navmesh")) << log.Lines()[0];
            EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0];
        }
    }
}

TEST_F(BakedNavMeshTest, TheFileIsAMeshSetAsRecastDemoWritesIt) {
    const std::vector<unsigned char> bytes = ReadBytes(BakedNavMesh::PathFor(Level(24)));
    ASSERT_GT(bytes.size(), 64u);
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(u32(0), static_cast<uint32_t>('M' << 24 | 'S' << 16 | 'E' << 8 | 'T'));
    EXPECT_EQ(u32(4), 1u) << "version";
    EXPECT_EQ(u32(8), 1u) << "one tile";
    const uint32_t size = u32(44);
    EXPECT_EQ(u32(48), static_cast<uint32_t>('D' << 24 | 'N' << 16 | 'A' << 8 | 'V')) << "Detour tile data";
    ASSERT_EQ(bytes.size(), 48u + size + 16u) << "header, tile, then the source trailer";
    EXPECT_EQ(u32(48 + size), static_cast<uint32_t>('N' << 24 | 'S' << 16 | 'R' << 8 | 'C'));
}

}  // namespace
}  // namespace scoop
