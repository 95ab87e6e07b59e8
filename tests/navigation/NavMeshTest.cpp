/*
 * Checks what a baked navigation mesh answers: which points are walkable, where the nearest
 * walkable point is, whether two points connect and which corners lead from one to the other. The
 * town tests bake TownInput once for the suite, and each test wraps that shared result in a
 * NavMesh of its own, so the result has to stay unmodified. The NavMeshBuildTest cases bake small
 * inputs of their own for turned slabs, loose triangles, inputs that leave no ground, and
 * footprints that are degenerate or narrower than a cell. Expected values follow from the input's
 * geometry, so resizing or moving parts of the town shifts them.
 */
#include <DetourNavMesh.h>

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "navigation/NavTestTown.h"

namespace scoop {
namespace {

using navtest::kHalfBuilding;
using navtest::kHalfGround;
using navtest::kIslandCentre;
using navtest::kTurnedCentre;

class TownMeshTest : public ::testing::Test {
protected:
    // googletest calls this before it constructs the first fixture object, which is why the mesh
    // member below can dereference built in its initializer.
    static void SetUpTestSuite() { built = new NavBuildResult(NavMeshBuilder::Build(navtest::TownInput())); }
    static void TearDownTestSuite() { delete built; }

    static NavBuildResult* built;
    NavMesh mesh{*built};
};
NavBuildResult* TownMeshTest::built = nullptr;

TEST_F(TownMeshTest, BuildsAndEveryPolygonCarriesFlags) {
    ASSERT_TRUE(built->Built()) << built->message;
    EXPECT_GT(mesh.PolygonCount(), 0);

    // Read the tile back through Detour itself: a zero flag would hide a polygon from queries.
    dtNavMesh detour;
    // Detour writes polygon links into the buffer it is given, so it gets a copy and the shared
    // result stays as it was baked. With a flags argument of 0 Detour does not take ownership, and
    // the vector frees the bytes.
    std::vector<unsigned char> copy = built->tileData;
    ASSERT_TRUE(dtStatusSucceed(detour.init(copy.data(), static_cast<int>(copy.size()), 0)));
    // Detour's public getTile is the const overload and the other one is private, so the call has
    // to go through a const reference.
    const dtNavMesh& constMesh = detour;
    const dtMeshTile* tile = constMesh.getTile(0);
    ASSERT_NE(tile->header, nullptr);
    EXPECT_EQ(tile->header->polyCount, mesh.PolygonCount());
    for (int i = 0; i < tile->header->polyCount; ++i) {
        EXPECT_NE(tile->polys[i].flags, 0) << "polygon " << i;
    }
}

TEST_F(TownMeshTest, FootprintsAreCutOutAndWallsKeepTheRadiusOff) {
    glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    struct Case {
        const char* name;
        glm::vec3 point;
        bool onMesh;
    };
    // The turn takes (5, 0, 0) to about (3.54, 0, -3.54), which runs along the turned building's
    // length. Left unturned, the same offset ends 5 sin 45 = 3.54 from the building's long axis,
    // well past its half width of 1.5, so it must be walkable. A footprint cut without its turn
    // would fail both of these cases.
    const Case cases[] = {
        {"building centre", {0.0f, 0.0f, 0.0f}, false},
        {"inside a building corner", {kHalfBuilding - 0.2f, 0.0f, -kHalfBuilding + 0.2f}, false},
        {"against the wall, within the radius", {0.0f, 0.0f, kHalfBuilding + 0.3f}, false},
        {"clear of the wall", {0.0f, 0.0f, kHalfBuilding + 1.5f}, true},
        {"open ground", {15.0f, 0.0f, -15.0f}, true},
        {"inside the turned building, along its length", kTurnedCentre + turn * glm::vec3(5.0f, 0, 0), false},
        {"beside the turned building where an unturned one would stand",
         kTurnedCentre + glm::vec3(5.0f, 0.0f, 0.0f), true},
        {"past the ground's edge", {kHalfGround + 2.0f, 0.0f, 0.0f}, false},
        {"island", kIslandCentre, true},
        {"high above open ground", {15.0f, 5.0f, -15.0f}, false},
    };
    for (const Case& c : cases) {
        // Height counts as well as the outline: (15, -15) is walkable at y = 0 and rejected at y =
        // 5.
        EXPECT_EQ(mesh.IsOnMesh(c.point), c.onMesh) << c.name;
    }
}

TEST_F(TownMeshTest, NearestPointIsAtGroundHeightAndOutsideBuildings) {
    // On open ground the answer is the query point itself, not the centre or corner of some
    // polygon.
    std::optional<glm::vec3> open = mesh.NearestPoint({10.0f, 0.0f, 10.0f});
    ASSERT_TRUE(open.has_value());
    EXPECT_NEAR(open->y, 0.0f, 1e-3f);
    EXPECT_NEAR(open->x, 10.0f, 1e-3f);

    // From just inside a wall the nearest walkable point lies outside it.
    std::optional<glm::vec3> pushedOut = mesh.NearestPoint({0.0f, 0.0f, kHalfBuilding - 0.5f});
    ASSERT_TRUE(pushedOut.has_value());
    EXPECT_GT(pushedOut->z, kHalfBuilding);
    EXPECT_TRUE(mesh.IsOnMesh(*pushedOut));

    // The search has a limited reach. The closest ground to (50, 40) is the town's corner at (30,
    // 30), about 22 units away, and the result is empty rather than that corner.
    EXPECT_FALSE(mesh.NearestPoint({kHalfGround + 20.0f, 0.0f, 40.0f}).has_value());
}

TEST_F(TownMeshTest, ConnectivityAcrossTheTownButNotToTheIsland) {
    glm::vec3 south(0.0f, 0.0f, -20.0f);
    glm::vec3 north(0.0f, 0.0f, 20.0f);
    EXPECT_TRUE(mesh.Connected(south, north));
    EXPECT_TRUE(mesh.Connected({-25.0f, 0.0f, -25.0f}, {25.0f, 0.0f, 25.0f}));
    // The island starts 15 units past the town's east edge, so both ends are walkable and only the
    // gap separates them. Asking in both directions shows that the answer does not depend on which
    // end the search starts from.
    EXPECT_FALSE(mesh.Connected(south, kIslandCentre));
    EXPECT_FALSE(mesh.Connected(kIslandCentre, south));
    EXPECT_FALSE(mesh.PathLength(south, kIslandCentre).has_value());
    // Points far from any ground connect to nothing.
    EXPECT_FALSE(mesh.Connected(south, {0.0f, 0.0f, 80.0f}));
    // The island connects within itself, so the refusals above come from the gap and not from
    // missing ground.
    EXPECT_TRUE(mesh.Connected(kIslandCentre, kIslandCentre + glm::vec3(3.0f, 0.0f, 3.0f)));

    // The building stands between south and north: the path goes round it.
    std::optional<float> around = mesh.PathLength(south, north);
    ASSERT_TRUE(around.has_value());
    // Passing the corners about 5.5 from the centre on each axis, the shortest way is roughly 15.5
    // + 11 + 15.5 = 42. The bounds of 41 and 54 reject both a path through the building, which
    // would be 40, and a needlessly long detour.
    EXPECT_GT(*around, 40.0f + 1.0f);
    EXPECT_LT(*around, 40.0f + 2.0f * kHalfBuilding + 4.0f);

    // Nothing stands on the line z = -20, so the length is the plain distance between the two x
    // values.
    std::optional<float> straight = mesh.PathLength({-20.0f, 0.0f, -20.0f}, {20.0f, 0.0f, -20.0f});
    ASSERT_TRUE(straight.has_value());
    EXPECT_NEAR(*straight, 40.0f, 0.05f);
}

TEST_F(TownMeshTest, PathCornersLeadAroundTheBuildingAtGroundHeight) {
    const glm::vec3 south(0.0f, 0.0f, -20.0f);
    const glm::vec3 north(0.0f, 0.0f, 20.0f);
    const std::vector<glm::vec3> corners = mesh.FindPath(south, north);
    ASSERT_GE(corners.size(), 3u) << "a straight line would cross the building";
    EXPECT_NEAR(glm::distance(corners.front(), south), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(corners.back(), north), 0.0f, 0.05f);
    float length = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].y, 0.0f, 0.05f) << "corner " << i;
        // Every corner keeps off the building's footprint.
        EXPECT_TRUE(std::abs(corners[i].x) > kHalfBuilding || std::abs(corners[i].z) > kHalfBuilding) << "corner " << i;
        if (i > 0) length += glm::distance(corners[i - 1], corners[i]);
    }
    // The legs between the corners must add up to what PathLength reports, so that both calls
    // describe the same route.
    EXPECT_NEAR(length, *mesh.PathLength(south, north), 1e-3f);
    // An unreachable goal gives no corners at all, not a partial path that ends at the town's
    // edge.
    EXPECT_TRUE(mesh.FindPath(south, kIslandCentre).empty());
}

TEST(NavMeshBuildTest, GroundPiecesAndTrianglesOfEitherWindingAreWalkable) {
    NavBuildInput input;
    // A raised slab turned 30 degrees, and two triangles wound opposite ways.
    input.ground.push_back({glm::vec3(0.0f, 3.0f, 0.0f), glm::vec2(20.0f, 6.0f), 30.0f});
    // Every three points form one triangle. The first one's edges give (20, 0, 0) x (0, 0, 20) =
    // (0, -400, 0), a normal pointing down, while the second one's points up. A build that went by
    // the sign of the normal would lose one of them.
    input.triangles = {{40, 1, 0}, {60, 1, 0}, {40, 1, 20}, {80, 1, 0}, {80, 1, 20}, {100, 1, 0}};
    NavBuildResult built = NavMeshBuilder::Build(input);
    ASSERT_TRUE(built.Built()) << built.message;
    NavMesh mesh(built);

    // Turned by 30 degrees, (7, 0, 0) becomes about (6.06, 0, -3.5). That is outside the unturned
    // slab, whose half width is 3, so the point is walkable only if the turn was applied, and in
    // the right direction.
    glm::vec3 alongSlab = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) * glm::vec3(7.0f, 0, 0);
    glm::vec3 onSlab = glm::vec3(0.0f, 3.0f, 0.0f) + alongSlab;
    EXPECT_TRUE(mesh.IsOnMesh(onSlab));
    // Inside the unturned slab's outline but outside the turned one.
    EXPECT_FALSE(mesh.IsOnMesh({7.0f, 3.0f, 2.9f}));
    std::optional<glm::vec3> nearest = mesh.NearestPoint(onSlab);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_NEAR(nearest->y, 3.0f, 0.21f);

    EXPECT_TRUE(mesh.IsOnMesh({45.0f, 1.0f, 5.0f}));
    EXPECT_TRUE(mesh.IsOnMesh({85.0f, 1.0f, 5.0f}));
    EXPECT_FALSE(mesh.Connected(onSlab, {45.0f, 1.0f, 5.0f}));
}

TEST(NavMeshBuildTest, NoGroundReportsThatAgentsCannotMove) {
    struct Case {
        const char* name;
        NavBuildInput input;
    };
    NavBuildInput covered;
    // The 6 x 6 footprint reaches 1 past the 4 x 4 ground on every side, so no walkable rim is
    // left around it.
    covered.ground.push_back({glm::vec3(0.0f), glm::vec2(4.0f), 0.0f});
    covered.obstacles.push_back(NavObstacle::Box(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec2(6.0f), 0.0f, 5.0f));
    NavBuildInput onlyObstacles;
    onlyObstacles.obstacles.push_back(NavObstacle::Box(glm::vec3(0.0f), glm::vec2(6.0f), 0.0f, 5.0f));
    NavBuildInput tooNarrow;  // narrower than the agent: erosion leaves nothing
    tooNarrow.ground.push_back({glm::vec3(0.0f), glm::vec2(0.9f, 30.0f), 0.0f});
    NavBuildInput steep;  // a wall, not a floor
    // It rises 10 over a depth of 0.1, a slope of more than 89 degrees.
    steep.triangles = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0.1f}};
    const Case cases[] = {
        {"nothing at all", NavBuildInput{}},
        {"only obstacles", onlyObstacles},
        {"ground covered by a building", covered},
        {"ground narrower than an agent", tooNarrow},
        {"a steep triangle", steep},
    };
    for (const Case& c : cases) {
        NavBuildResult built = NavMeshBuilder::Build(c.input);
        EXPECT_EQ(built.status, NavBuildResult::Status::NoGround) << c.name << ": " << built.message;
        EXPECT_NE(built.message.find("cannot move"), std::string::npos) << c.name;
        // A failed build can still be turned into a NavMesh. That mesh is empty and its queries
        // answer false or nothing, so callers need no separate path for a scene without ground.
        NavMesh mesh(built);
        EXPECT_TRUE(mesh.IsEmpty()) << c.name;
        EXPECT_FALSE(mesh.IsOnMesh(glm::vec3(0.0f))) << c.name;
        EXPECT_FALSE(mesh.NearestPoint(glm::vec3(0.0f)).has_value()) << c.name;
        EXPECT_FALSE(mesh.Connected(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f))) << c.name;
    }
}

TEST(NavMeshBuildTest, FootprintWithTooFewCornersIsSkippedAndReported) {
    NavBuildInput input;
    input.ground.push_back({glm::vec3(0.0f), glm::vec2(20.0f), 0.0f});
    // Two corners enclose no area. The point checked at the end, (0.5, 0, 0), lies midway between
    // them, so it is walkable only if this footprint was left out, and the build as a whole must
    // still succeed.
    input.obstacles.push_back({{glm::vec2(0.0f), glm::vec2(1.0f, 0.0f)}, 0.0f, 5.0f});
    NavBuildResult built = NavMeshBuilder::Build(input);
    ASSERT_TRUE(built.Built()) << built.message;
    EXPECT_NE(built.message.find("1 footprint"), std::string::npos) << built.message;
    EXPECT_TRUE(NavMesh(built).IsOnMesh({0.5f, 0.0f, 0.0f}));
}

// The cells of a 20 m ground centred on the origin have their centres at -10.15 + 0.3 k: a
// footprint narrower than a cell can sit between them and block no cell at all.
TEST(NavMeshBuildTest, FootprintsNarrowerThanACellAreStillCutOut) {
    struct Case {
        const char* name;
        NavObstacle footprint;
        // The first entry also anchors the open-ground check in the loop, so this list must not be
        // empty.
        std::vector<glm::vec3> blocked;
    };
    // Near the origin the centres fall at 0.05 and 0.35. The first post covers 0.1 to 0.3 on both
    // axes and so touches neither, while the second sits right on 0.05. The turned post has a half
    // diagonal of 0.14 and spans 6.06 to 6.34, between the centres at 6.05 and 6.35. The wall
    // covers x from 3.1 to 3.3, between 3.05 and 3.35, and is probed near both ends and in the
    // middle, since a gap anywhere would let agents through.
    const Case cases[] = {
        {"a post between four centres",
         NavObstacle::Box({0.2f, 0.0f, 0.2f}, glm::vec2(0.2f), 0.0f, 4.0f),
         {{0.2f, 0.0f, 0.2f}}},
        {"a post over a centre",
         NavObstacle::Box({0.05f, 0.0f, 0.05f}, glm::vec2(0.2f), 0.0f, 4.0f),
         {{0.05f, 0.0f, 0.05f}}},
        {"a turned post between centres",
         NavObstacle::Box({6.2f, 0.0f, 0.2f}, glm::vec2(0.2f), 45.0f, 4.0f),
         {{6.2f, 0.0f, 0.2f}}},
        {"a thin wall between two rows of centres",
         NavObstacle::Box({3.2f, 0.0f, 0.2f}, {0.2f, 6.0f}, 0.0f, 2.0f),
         {{3.2f, 0.0f, -2.6f}, {3.2f, 0.0f, 0.2f}, {3.2f, 0.0f, 3.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavBuildInput input;
        input.ground.push_back({glm::vec3(0.0f), glm::vec2(20.0f), 0.0f});
        input.obstacles.push_back(c.footprint);
        NavBuildResult built = NavMeshBuilder::Build(input);
        ASSERT_TRUE(built.Built()) << built.message;
        NavMesh mesh(built);
        for (glm::vec3 p : c.blocked) EXPECT_FALSE(mesh.IsOnMesh(p)) << p.x << ", " << p.z;
        // Only what the footprint and the agent radius take: two metres off is open ground.
        EXPECT_TRUE(mesh.IsOnMesh(c.blocked.front() + glm::vec3(-2.0f, 0.0f, 0.0f)));
    }
}

}  // namespace
}  // namespace scoop
