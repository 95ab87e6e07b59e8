// Navigation meshes baked beside the level scenes: the game must walk the same paths on them as
// on a mesh built at level start, and build after all (saying so once) when the bake is missing,
// damaged or made from other ground and footprints.

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/navigation/BakedNavMesh.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavTileCheck.h"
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

// The levels, templates, materials and bakes are read straight from the source tree. Nothing here
// writes to it: the spoiling test works on copies in a scratch folder.
const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before they index. Binary mode keeps the bytes exact on platforms that translate line ends.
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

// Depth-first search, each node before its children. The pointer leads into the caller's document,
// so an edit through it changes that scene. Houses without a position are passed over because the
// caller shifts that field.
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
        // Runs once for the suite, before any scene is loaded.
        RegisterEngineComponents();
        RegisterGameComponents();
        std::string error;
        ASSERT_TRUE(MaterialLibrary::Load(kContent / "materials.json", error)) << error;
    }

    // EXPECT is used because ASSERT cannot leave a function that returns a value. A failed load
    // therefore comes back as null, and each caller must assert on it.
    std::unique_ptr<Scene> Load(const fs::path& file) {
        SceneLoader loader(templates);
        std::string error;
        auto scene = loader.LoadFile(file, 0, error);
        EXPECT_TRUE(scene) << error;
        return scene;
    }
    // File names carry two digits: 9 gives level_09.json, 17 gives level_17.json.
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

// Offsets into a baked file: the set header, the tile's size, the tile (whose Detour header
// comes first), and the trailer after it.
constexpr size_t kTileSizeAt = 44;
constexpr size_t kTileAt = 48;
constexpr size_t kTrailerBytes = 20;

uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void PutU32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// The tile's Detour header, for placing damage inside it.
dtMeshHeader TileHeader(const std::vector<unsigned char>& bake) {
    dtMeshHeader h;
    std::memcpy(&h, bake.data() + kTileAt, sizeof h);
    return h;
}
size_t FirstPolygonAt(const dtMeshHeader& h) {
    return kTileAt + 100 + 12 * static_cast<size_t>(h.vertCount);
}

// The first edge of the tile's polygon 0 that leads into another polygon.
int NeighbourEdge(const std::vector<unsigned char>& tile, size_t polys) {
    dtPoly p;
    std::memcpy(&p, tile.data() + polys, sizeof p);
    for (int j = 0; j < p.vertCount; ++j) {
        if (p.neis[j] != 0 && !(p.neis[j] & DT_EXT_LINK)) return j;
    }
    return 0;
}

// A copy of level 1 and its bake in a scratch content folder, spoilt in the ways of the table:
// every one is refused with its reason in one log line, and the level gets its own mesh all the
// same, built from its sources.
TEST_F(BakedNavMeshTest, AMissingDamagedOrStaleBakeIsBuiltInsteadWithOneLogLine) {
    const nlohmann::json level = nlohmann::json::parse(std::ifstream(Level(1)));
    const std::vector<unsigned char> bake = ReadBytes(BakedNavMesh::PathFor(Level(1)));
    ASSERT_GT(bake.size(), kTileAt + kTrailerBytes);
    const dtMeshHeader tile = TileHeader(bake);
    using Bytes = std::vector<unsigned char>;
    enum class Put { Bytes, Nothing, Pipe, Folder };
    struct Case {
        const char* what;
        std::function<void(nlohmann::json& scene, Bytes& bytes, Put& put)> spoil;
        const char* reason;  // empty: the bake is used, nothing logged
    };
    const Case cases[] = {
        {"as baked", [](nlohmann::json&, Bytes&, Put&) {}, ""},
        {"missing", [](nlohmann::json&, Bytes&, Put& put) { put = Put::Nothing; }, ": missing;"},
        {"a pipe in its place", [](nlohmann::json&, Bytes&, Put& put) { put = Put::Pipe; },
         "a pipe, not a file"},
        {"a folder in its place", [](nlohmann::json&, Bytes&, Put& put) { put = Put::Folder; },
         "a folder, not a file"},
        {"empty", [](nlohmann::json&, Bytes& b, Put&) { b.clear(); }, "too short"},
        {"cut short", [](nlohmann::json&, Bytes& b, Put&) { b.resize(b.size() / 2); }, "tile size"},
        {"one byte more", [](nlohmann::json&, Bytes& b, Put&) { b.push_back(0); }, "tile size"},
        {"not a mesh set", [](nlohmann::json&, Bytes& b, Put&) { b[3] = 'X'; }, "version 1"},
        {"a bit flipped in the tile", [](nlohmann::json&, Bytes& b, Put&) { b[kTileAt + 200] ^= 0x10; },
         "checksum"},
        {"a bit flipped in the set header", [](nlohmann::json&, Bytes& b, Put&) { b[20] ^= 0x01; },
         "checksum"},
        {"a bit flipped in the source hash",
         [](nlohmann::json&, Bytes& b, Put&) { b[b.size() - 10] ^= 0x80; }, "checksum"},
        {"the checksum itself", [](nlohmann::json&, Bytes& b, Put&) { b.back() ^= 0x01; }, "checksum"},
        {"a tile index out of range, resealed",
         [&](nlohmann::json&, Bytes& b, Put&) {
             // Corner 0 of polygon 0 named past the last vertex: Detour would read outside the tile.
             const uint16_t past = static_cast<uint16_t>(tile.vertCount);
             std::memcpy(b.data() + FirstPolygonAt(tile) + 4, &past, 2);
             BakedNavMesh::Seal(b);
         },
         "not sound Detour data: polygon 0: corner index out of range"},
        {"counts that overrun the tile, resealed",
         [](nlohmann::json&, Bytes& b, Put&) {
             PutU32(b, kTileAt + 32, U32(b, kTileAt + 32) + 1000);  // maxLinkCount
             BakedNavMesh::Seal(b);
         },
         "counts do not add up"},
        {"baked by the first version",
         [](nlohmann::json&, Bytes& b, Put&) {
             b.resize(b.size() - 4);  // that trailer had no checksum
             PutU32(b, b.size() - 12, 1);
         },
         "older version"},
        {"a house moved",
         [](nlohmann::json& scene, Bytes&, Put&) {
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
        Bytes bytes = bake;
        Put put = Put::Bytes;
        c.spoil(scene, bytes, put);
#ifdef __EMSCRIPTEN__
        // The browser's file system holds only the packed content and the save storage: its
        // mkfifo makes a node that reads as an empty file and never blocks, so there is no pipe
        // to refuse there.
        if (put == Put::Pipe) continue;
#endif
        const fs::path file = dir.Write("scenes/level_01.json", scene.dump());
        const fs::path mesh = BakedNavMesh::PathFor(file);
        if (put == Put::Bytes) {
            std::ofstream(mesh, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        } else if (put == Put::Pipe) {
            ASSERT_EQ(mkfifo(mesh.c_str(), 0644), 0);
        } else if (put == Put::Folder) {
            fs::create_directory(mesh);
        }
        auto loaded = Load(file);
        ASSERT_TRUE(loaded);
        const NavBuildResult fresh = NavMeshBuilder::Build(NavigationSystem::GatherSources(*loaded));

        LogCapture log;
        alarm(20);  // a blocking open of the pipe would otherwise hang the run
        NavigationSystem system;
        const NavMesh& built = system.World(*loaded).Mesh();
        alarm(0);
        EXPECT_EQ(built.PolygonCount(), fresh.polygonCount) << "the mesh is the scene's own either way";
        EXPECT_EQ(system.MeshIsBaked(), std::string(c.reason).empty());
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("level_01.navmesh")) << log.Lines()[0];
            EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0];
        }
    }
}

// Every tile part Detour follows blindly, spoilt in turn: the check names what is wrong before
// Detour is given the tile.
TEST_F(BakedNavMeshTest, TheTileCheckNamesEveryBrokenPart) {
    const std::vector<unsigned char> bake = ReadBytes(BakedNavMesh::PathFor(Level(1)));
    const dtMeshHeader h = TileHeader(bake);
    const size_t size = U32(bake, kTileSizeAt);
    const std::vector<unsigned char> good(bake.begin() + kTileAt,
                                          bake.begin() + static_cast<long>(kTileAt + size));
    ASSERT_EQ(NavTileCheck::Problem(good.data(), good.size()), "");
    // Offsets inside the tile (see dtCreateNavMeshData's layout).
    const size_t polys = 100 + 12 * static_cast<size_t>(h.vertCount);
    const size_t details =
        polys + 32 * static_cast<size_t>(h.polyCount) + 12 * static_cast<size_t>(h.maxLinkCount);
    const size_t detailTris =
        details + 12 * static_cast<size_t>(h.detailMeshCount) + 12 * static_cast<size_t>(h.detailVertCount);
    const size_t tree = detailTris + 4 * static_cast<size_t>(h.detailTriCount);
    ASSERT_GT(h.bvNodeCount, 0);
    dtPolyDetail firstTri;
    std::memcpy(&firstTri, good.data() + details, sizeof firstTri);
    auto i32 = [](int v) { return [v](unsigned char* p) { std::memcpy(p, &v, 4); }; };
    auto u16 = [](unsigned v) {
        return [v](unsigned char* p) {
            const uint16_t w = static_cast<uint16_t>(v);
            std::memcpy(p, &w, 2);
        };
    };
    auto f32 = [](float v) { return [v](unsigned char* p) { std::memcpy(p, &v, 4); }; };
    struct Case {
        const char* what;
        size_t at;
        std::function<void(unsigned char*)> put;
        std::string problem;
    };
    const Case cases[] = {
        {"another Detour version", 4, i32(DT_NAVMESH_VERSION - 1), "not Detour tile data"},
        {"a tile away from the origin", 16, i32(1), "grid's origin"},
        {"no polygons", 24, i32(0), "polygon count"},
        {"one vertex more than there is room for", 28, i32(h.vertCount + 1), "do not add up"},
        {"a negative vertex count", 28, i32(-4), "vertex count"},
        {"no links", 32, i32(0), "no room for links"},
        {"a detail mesh short", 36, i32(h.detailMeshCount - 1), "one detail mesh per polygon"},
        {"a negative tree size", 48, i32(-1), "tree count"},
        {"an off-mesh link", 52, i32(1), "off-mesh"},
        {"agents of no height", 60, f32(std::numeric_limits<float>::quiet_NaN()), "agent sizes"},
        {"a bound not a number", 72, f32(std::numeric_limits<float>::quiet_NaN()), "bounds"},
        {"no width", 84, f32(h.bmin[0]), "without area"},
        {"a vertex at infinity", 100, f32(std::numeric_limits<float>::infinity()), "a vertex out of range"},
        {"a corner past the last vertex", polys + 4, u16(static_cast<unsigned>(h.vertCount)),
         "polygon 0: corner index"},
        {"seven corners", polys + 30, [](unsigned char* p) { *p = 7; }, "polygon 0: corner count"},
        {"an off-mesh polygon", polys + 31, [](unsigned char* p) { *p |= 0x40; }, "polygon 0: not ground"},
        {"a neighbour past the last polygon", polys + 16, u16(static_cast<unsigned>(h.polyCount) + 1),
         "polygon 0: neighbour index"},
        {"a polygon its own neighbour", polys + 16 + 2 * NeighbourEdge(good, polys), u16(1),
         "polygon 0: its own neighbour"},
        {"a neighbour that does not lead back", polys + 16 + 2 * NeighbourEdge(good, polys),
         u16(static_cast<unsigned>(h.polyCount)),
         "polygon 0: neighbour " + std::to_string(h.polyCount - 1) +
             " does not lead back over the same edge"},
        {"detail triangles past the end", details + 4, i32(h.detailTriCount), "polygon 0: detail mesh"},
        {"no boundary in a polygon's detail mesh", detailTris + 4 * firstTri.triBase,
         [&](unsigned char* p) {
             for (int t = 0; t < firstTri.triCount; ++t) p[4 * t + 3] = 0;  // every edge marked inner
         },
         "polygon 0: no boundary edge"},
        {"a detail corner past the polygon's", detailTris, [](unsigned char* p) { *p = 250; },
         "detail triangle index"},
        {"a tree leaf past the last polygon", tree + 12, i32(h.polyCount), "tree node 0"},
        {"a tree jump past its end", tree + 12, i32(-(h.bvNodeCount + 1)), "tree node 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> spoilt = good;
        ASSERT_LT(c.at + 4, spoilt.size());
        c.put(spoilt.data() + c.at);
        const std::string problem = NavTileCheck::Problem(spoilt.data(), spoilt.size());
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    EXPECT_NE(NavTileCheck::Problem(good.data(), 50), "") << "a tile shorter than its header";
    // And every shipped tile is sound.
    for (int level = 1; level <= 24; ++level) {
        const std::vector<unsigned char> shipped = ReadBytes(BakedNavMesh::PathFor(Level(level)));
        ASSERT_GT(shipped.size(), kTileAt + kTrailerBytes);
        EXPECT_EQ(NavTileCheck::Problem(shipped.data() + kTileAt, U32(shipped, kTileSizeAt)), "")
            << "level " << level;
    }
}

// Mended: one flipped bit in a baked mesh crashed Detour at every start, or left the level with
// its truck off the mesh. Single-bit damage all through the file is refused by the checksum; the
// same damage resealed reaches the tile check, and whatever passes it is sound for Detour (this
// runs under the sanitizers): a mesh the level can walk on, or one it builds its own instead of.
TEST_F(BakedNavMeshTest, EveryFlippedBitIsRefusedOrHarmless) {
    const std::vector<unsigned char> bake = ReadBytes(BakedNavMesh::PathFor(Level(1)));
    auto scene = Load(Level(1));
    ASSERT_TRUE(scene);
    const NavBuildInput input = NavigationSystem::GatherSources(*scene);
    const NavBuildSettings settings;
    const uint64_t hash = BakedNavMesh::SourceHash(input, settings);
    const Vec3 truck = scene->FindPath("Truck")->Position();
    const std::vector<Vec3> points = Waypoints(*scene);
    int tileFlips = 0, refusedByCheck = 0, accepted = 0;
    const size_t step = 37;  // a prime stride: every part of the file, every bit position
    for (size_t at = 0; at < bake.size(); at += step) {
        const int bit = static_cast<int>(at % 8);
        std::vector<unsigned char> spoilt = bake;
        spoilt[at] ^= static_cast<unsigned char>(1u << bit);
        NavBuildResult out;
        std::string why;
        EXPECT_FALSE(BakedNavMesh::Decode(spoilt, hash, settings, out, why)) << "byte " << at;
        // The framing before and after the tile is read first; damage in the tile or the source
        // hash is what only the checksum can see.
        const bool inTile = at >= kTileAt && at < bake.size() - kTrailerBytes;
        if (inTile) {
            EXPECT_NE(why.find("checksum"), std::string::npos) << "byte " << at << ": " << why;
            ++tileFlips;
        }

        BakedNavMesh::Seal(spoilt);
        if (!BakedNavMesh::Decode(spoilt, hash, settings, out, why)) {
            ++refusedByCheck;
            continue;
        }
        ++accepted;
        NavWorld world(out);
        const int agent = world.AddAgent(truck, NavAgentParams{});
        world.Move(agent, Vec3(1.0f, 0.0f, 1.0f));
        world.Update(0.02f);
        for (size_t i = 1; i < points.size(); i += 7) (void)world.Mesh().FindPath(truck, points[i]);
    }
    const int variants = static_cast<int>((bake.size() + step - 1) / step);
    EXPECT_GT(tileFlips, variants - 4) << "nearly every flip lands in the tile";
    EXPECT_EQ(refusedByCheck + accepted, variants);
    EXPECT_GT(refusedByCheck, 0);
    RecordProperty("variants", variants);
    RecordProperty("refusedByTileCheck", refusedByCheck);
}

// A bake that passes every check but is not the level's mesh after all (here one of a far-off
// square with the level's own source hash): the truck starts off it, and the level builds its
// mesh instead, with one log line, so the truck can drive.
TEST_F(BakedNavMeshTest, ATruckThatStartsOffABakedMeshMakesTheLevelBuildItsOwn) {
    test::TempDir dir("offmesh");
    RegisterEngineComponents();
    auto town = std::make_unique<Scene>("Town");
    town->CreateNode("Ground")->AddComponent<NavGround>()->size = {40.0f, 40.0f};
    Node* truck = town->CreateNode("Truck");
    NavAgent* agent = truck->AddComponent<NavAgent>();
    town->SetSourceFile(dir.Path() / "town.json");

    NavBuildInput elsewhere;
    elsewhere.ground.push_back({Vec3(500.0f, 0.0f, 500.0f), Vec2(20.0f), 0.0f});
    const NavBuildResult wrong = NavMeshBuilder::Build(elsewhere);
    ASSERT_TRUE(wrong.Built());
    const std::vector<unsigned char> bytes =
        BakedNavMesh::Encode(wrong, BakedNavMesh::SourceHash(NavigationSystem::GatherSources(*town), {}));
    std::ofstream(dir.Path() / "town.navmesh", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    LogCapture log;
    Engine engine{{}};
    engine.AdoptScene(std::move(town));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(
        log.Contains("Navigation: baked mesh town.navmesh: an agent starts off it at (0.00, 0.00, 0.00); "
                     "building it instead"))
        << log.Lines()[0];
    auto& system = engine.ActiveScene()->GetSystem<NavigationSystem>();
    EXPECT_FALSE(system.MeshIsBaked());
    EXPECT_FALSE(system.World(*engine.ActiveScene()).IsOffMesh(agent->agent));
    for (int i = 0; i < 20; ++i) {
        agent->Move(Vec3(0.25f, 0.0f, 0.0f));
        engine.Step(0.02f);
    }
    EXPECT_GT(truck->Position().x, 4.0f) << "it drives";
}

TEST_F(BakedNavMeshTest, TheFileIsAMeshSetAsRecastDemoWritesIt) {
    const std::vector<unsigned char> bytes = ReadBytes(BakedNavMesh::PathFor(Level(24)));
    ASSERT_GT(bytes.size(), 64u);
    EXPECT_EQ(U32(bytes, 0), static_cast<uint32_t>('M' << 24 | 'S' << 16 | 'E' << 8 | 'T'));
    EXPECT_EQ(U32(bytes, 4), 1u) << "version";
    EXPECT_EQ(U32(bytes, 8), 1u) << "one tile";
    const uint32_t size = U32(bytes, kTileSizeAt);
    EXPECT_EQ(U32(bytes, kTileAt), static_cast<uint32_t>('D' << 24 | 'N' << 16 | 'A' << 8 | 'V'))
        << "Detour tile data";
    ASSERT_EQ(bytes.size(), kTileAt + size + kTrailerBytes) << "header, tile, then the source trailer";
    EXPECT_EQ(U32(bytes, kTileAt + size), static_cast<uint32_t>('N' << 24 | 'S' << 16 | 'R' << 8 | 'C'));
    EXPECT_EQ(U32(bytes, kTileAt + size + 4), 2u) << "the trailer's version";
    std::vector<unsigned char> resealed = bytes;
    BakedNavMesh::Seal(resealed);
    EXPECT_EQ(resealed, bytes) << "the last four bytes are the checksum of the rest";
}

}  // namespace
}  // namespace scoop
