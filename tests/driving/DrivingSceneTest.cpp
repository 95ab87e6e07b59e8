// The truck in a whole scene: on a real navigation mesh with a building in the way, and a
// scene file driven by a scripted finger through the frame loop.

#include <nlohmann/json.hpp>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavWorld.h"
#include "engine/runtime/HeadlessRunner.h"
#include "engine/scene/SceneLoader.h"
#include "tests/driving/DrivingFixture.h"

namespace scoop::drivingtest {
namespace {

using DrivingSceneTest = DrivingTest;

const NavMesh& MeshOf(Scene& scene) {
    return scene.GetSystem<NavigationSystem>().World(scene).Mesh();
}

TEST_F(DrivingSceneTest, DrivenIntoAWallItSlidesAlongAndNeverLeavesTheMesh) {
    // A 10 x 10 building whose west wall stands at x = 5.
    auto s = Ground();
    Node* house = s->CreateNode("House");
    house->SetPosition({10.0f, 1.5f, 0.0f});
    house->AddComponent<NavObstacleBox>()->size = {10.0f, 3.0f, 10.0f};
    Build(std::move(s), Vec3(0.0f, 0.0f, -3.0f), 90.0f);
    const NavMesh& mesh = MeshOf(*scene);

    // East, a little north: against the wall only the northward part goes on.
    Press();
    DragBy(Vec2(1.0f, 0.2f));
    const float startZ = truck->Position().z;
    float maxX = -100.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        const Vec3 p = truck->Position();
        ASSERT_TRUE(mesh.IsOnMesh(p)) << "step " << i << " at " << testing::PrintToString(p);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_LT(maxX, 5.0f) << "never into the building";
    EXPECT_GT(maxX, 4.0f) << "it reached the wall";
    // 60 steps at 13 units a second travel 15.6 units, of which about a fifth heads north.
    EXPECT_GT(truck->Position().z - startZ, 2.5f) << "it slid north along the wall";

    // Straight at the ground's west edge, for longer than it takes to reach it.
    DragBy(Vec2(-1.0f, 0.0f));
    for (int i = 0; i < 300; ++i) {
        Steps(1);
        ASSERT_TRUE(mesh.IsOnMesh(truck->Position())) << "step " << i;
    }
    EXPECT_GT(truck->Position().x, -40.0f);
    EXPECT_LT(truck->Position().x, -38.0f);
}

// A level in miniature as a scene file: a game controller that never starts, its upgrade
// system with one wheel set, a full-screen pad on a canvas and the truck.
const char* kSceneFile = R"({
  "name": "DragDrive",
  "nodes": [
    {"name": "Game", "components": [
      {"type": "GameController", "enabled": false, "fields": {"updSystem": {"ref": "Game", "component": "UpdateSystem"}}},
      {"type": "UpdateSystem", "fields": {"TruckIdWheels": [{"wheelsArray": [{"ref": "Truck/Wheels"}]}]}}]},
    {"name": "Ground", "components": [{"type": "NavGround", "fields": {"size": [120, 120]}}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"renderMode": 0}}, {"type": "UiRect"}],
     "children": [
       {"name": "Pad", "components": [
         {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
         {"type": "UiImage", "fields": {"sprite": "pad"}},
         {"type": "TouchPad", "fields": {"joystick": {"ref": "Canvas/Hint"}}}]},
       {"name": "Hint", "components": [{"type": "UiRect"}]}]},
    {"name": "Truck", "tag": "Player",
     "components": [
       {"type": "NavAgent"},
       {"type": "PlayerController", "fields": {
         "_touchPad": {"ref": "Canvas/Pad", "component": "TouchPad"},
         "navMeshAgent": {"ref": "Truck", "component": "NavAgent"},
         "WheelsParticles": [{"ref": "Truck/Dust", "component": "ParticleEmitter"}]}}],
     "children": [
       {"name": "Wheels", "children": [{"name": "FrontLeft"}, {"name": "FrontRight"}]},
       {"name": "Dust", "components": [{"type": "ParticleEmitter"}]}]}
  ]
})";

TEST_F(DrivingSceneTest, AScriptedDragDrivesTheTruckWhereThePadPoints) {
    struct Case {
        const char* name;
        Vec2 drag;  // screen pixels, y up
    };
    const Case cases[] = {{"up", {0.0f, 300.0f}},
                          {"right", {300.0f, 0.0f}},
                          {"down left", {-200.0f, -200.0f}},
                          {"down", {0.0f, -250.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateLibrary templates;
        SceneLoader loader(templates);
        std::string error;
        auto loaded = loader.Build(nlohmann::json::parse(kSceneFile), "drag-drive.json", 0, error);
        ASSERT_TRUE(loaded) << error;
        Scene* s = engine.AdoptScene(std::move(loaded));
        GameController::instance = s->FindComponents<GameController>().at(0);
        Node* car = s->Find("Truck");
        Ref<Node> hint(s->Find("Hint"));
        const Vec3 start = car->Position();

        // A finger lands mid-screen and drags out in three moves, then holds for two seconds.
        const Vec2 press(540.0f, 960.0f);
        HeadlessRunner runner(engine);
        int frame = 0;
        runner.beforeFrame = [&] {
            if (frame == 0) engine.QueuePointer({PointerInput::Kind::Down, 0, press});
            if (frame >= 1 && frame <= 3) {
                engine.QueuePointer(
                    {PointerInput::Kind::Move, 0, press + c.drag * (static_cast<float>(frame) / 3.0f)});
            }
            ++frame;
        };
        runner.Run(124);

        // Screen right is world +x, screen up world +z.
        const Vec3 want = glm::normalize(Vec3(c.drag.x, 0.0f, c.drag.y));
        const Vec3 travelled = car->Position() - start;
        EXPECT_GT(glm::length(travelled), 20.0f);
        EXPECT_GT(glm::dot(glm::normalize(travelled), want), 0.95f) << testing::PrintToString(travelled);
        EXPECT_GT(glm::dot(car->Forward(), want), 0.9999f);
        EXPECT_TRUE(MeshOf(*s).IsOnMesh(car->Position()));

        // Lifting the finger stops it where it is and takes the hint away.
        runner.beforeFrame = [&] { engine.QueuePointer({PointerInput::Kind::Up, 0, press + c.drag}); };
        runner.Run(1);
        runner.beforeFrame = {};
        const Vec3 stopped = car->Position();
        runner.Run(30);
        EXPECT_NEAR(glm::length(car->Position() - stopped), 0.0f, 1e-4f);
        EXPECT_FALSE(hint);
    }
}

}  // namespace
}  // namespace scoop::drivingtest
