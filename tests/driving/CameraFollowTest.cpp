// The follow camera's views, easing and pitch, and the zoom-out areas that switch it.

#include <gtest/gtest.h>

#include "driving/BaseZoomOut.h"
#include "driving/CameraFollow.h"
#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "state/GameComponents.h"

namespace scoop {
namespace {

// Steps an engine at a fixed rate and compares the camera with the truck's position plus the
// offset of the view that the flags choose. Build makes the truck and the camera, lets the caller
// add nodes and hands the scene to the engine; a test then sets flags or moves nodes and calls
// Steps. The area tests use the same Build, and their triggers write the needToZoom flag that the
// camera reads. Build has to come first, as the node pointers are null until then.
constexpr float kStep = 0.02f;

class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
    }

    // The scene's values of the three views; `extra` adds nodes before the scene starts.
    template <class Extra>
    void Build(Extra extra) {
        auto s = std::make_unique<Scene>("Camera");
        truck = s->CreateNode("Truck");
        truck->tag = "Player";
        truck->SetPosition({10.0f, 0.0f, 20.0f});
        camera = s->CreateNode("Camera");
        cf = camera->AddComponent<CameraFollow>();
        cf->_target = truck;
        // 1 / 0.02 is 50, and 50 x 0.02 s gives a share of 1: the camera covers the whole way in
        // one step unless a test lowers this.
        cf->moveSmoothnes = 1.0f / kStep;
        // In degrees a second, so one step allows 20000 degrees and the pitch is reached at once.
        cf->rotationSmoothness = 1e6f;
        cf->startPosition = {0.0f, 10.0f, -8.0f};
        cf->startRotation = 45.0f;
        // These are the values before the start adjusts them: z -4 becomes -6.5 and the pitch of
        // 30 becomes 35, which is what the tests expect.
        cf->movePosition = {2.0f, 6.0f, -4.0f};
        cf->moveRotation = 30.0f;
        cf->zoomePosition = {0.0f, 16.0f, -12.0f};
        // Runs after truck and cf are set, because the extra nodes may refer to them, and before
        // the engine takes the scene.
        extra(*s);
        // The engine owns the scene from here on. The plain pointers look into it, and another
        // Build points them at the new one.
        engine.AdoptScene(std::move(s));
    }
    void Build() {
        Build([](Scene&) {});
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }

    Engine engine{{}};
    Node* truck = nullptr;
    Node* camera = nullptr;
    CameraFollow* cf = nullptr;
};

TEST_F(CameraFollowTest, ALevelStartsZoomedOutWithTheCameraAlreadyInPlace) {
    Build();
    // No step has run yet: the truck at (10, 0, 20) plus the zoomed-out offset (0, 16, -12) is
    // (10, 16, 8).
    EXPECT_EQ(camera->Position(), Vec3(10.0f, 16.0f, 8.0f));
    EXPECT_TRUE(cf->needToZoom);
    EXPECT_FALSE(cf->move);
    // The upgrade view is adjusted once, on top of the scene's values.
    Steps(3);
    // Three steps have passed, so an adjustment of -2.5 repeated in each would show -11.5 here.
    EXPECT_FLOAT_EQ(cf->movePosition.z, -6.5f);
    EXPECT_FLOAT_EQ(cf->moveRotation, 35.0f);
}

TEST_F(CameraFollowTest, TheTwoFlagsChooseTheView) {
    struct Case {
        bool move;
        bool needToZoom;
        Vec3 offset;
        float pitch;
    };
    // The fourth combination, move without zoom, chooses no view and has its own test below. The
    // zoomed-out view shares the pitch of 45 with the driving view.
    const Case cases[] = {
        {false, false, {0.0f, 10.0f, -8.0f}, 45.0f},
        {false, true, {0.0f, 16.0f, -12.0f}, 45.0f},
        {true, true, {2.0f, 6.0f, -6.5f}, 35.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.move << " zoom " << c.needToZoom);
        Build();
        // Set after Build, because a level starts with zoom on and move off.
        cf->move = c.move;
        cf->needToZoom = c.needToZoom;
        // Far from all three views, so the camera has to travel to pass.
        camera->SetPosition({-50.0f, 3.0f, 0.0f});
        Steps(1);
        EXPECT_EQ(cf->cameraPosition, truck->Position() + c.offset);
        const Vec3 p = camera->Position();
        EXPECT_NEAR(glm::length(p - cf->cameraPosition), 0.0f, 1e-4f) << "a factor of 1 jumps in one step";
        EXPECT_NEAR(math::Angle(camera->Rotation(), math::Euler(c.pitch, 0.0f, 0.0f)), 0.0f, 1e-3f);
    }
}

TEST_F(CameraFollowTest, InTheUpgradeAreaOutsideAZoomOutAreaTheCameraHoldsStill) {
    Build();
    cf->move = true;
    cf->needToZoom = false;
    const Vec3 before = camera->Position();
    const Quat turned = math::Euler(10.0f, 20.0f, 0.0f);
    // No view uses this pitch or yaw, so a turn made by the component would show.
    camera->SetRotation(turned);
    truck->SetPosition({-5.0f, 0.0f, 3.0f});
    Steps(10);
    EXPECT_EQ(camera->Position(), before);
    EXPECT_FLOAT_EQ(math::Angle(camera->Rotation(), turned), 0.0f);
    // Either flag changing lets it go on.
    cf->needToZoom = true;
    // One step is enough at a share of 1, and move is still on, so the camera goes to the upgrade
    // view.
    Steps(1);
    EXPECT_NEAR(glm::length(camera->Position() - (truck->Position() + cf->movePosition)), 0.0f, 1e-4f);
}

TEST_F(CameraFollowTest, EasingAndPitchTurnAreLimitedByTheirRates) {
    struct Case {
        float moveSmoothnes;
        float shareOfTheWay;
    };
    // moveSmoothnes x 0.02 s is the share of the way covered in one step, at most all of it.
    const Case cases[] = {{0.0f, 0.0f}, {10.0f, 0.2f}, {25.0f, 0.5f}, {50.0f, 1.0f}, {500.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveSmoothnes);
        Build();
        cf->moveSmoothnes = c.moveSmoothnes;
        cf->rotationSmoothness = 10.0f;
        cf->needToZoom = false;
        const Vec3 from = camera->Position();
        Steps(1);
        // With the zoom off the target is (10, 10, 12) and the camera starts at (10, 16, 8). A
        // share of 0.2 moves it by (0, -1.2, 0.8), to (10, 14.8, 8.8).
        const Vec3 expected = from + (cf->cameraPosition - from) * c.shareOfTheWay;
        EXPECT_NEAR(glm::length(camera->Position() - expected), 0.0f, 1e-4f);
        // 10 degrees a second: 0.2 degrees of the 45 towards the driving pitch.
        EXPECT_NEAR(math::Angle(camera->Rotation(), math::Identity), 0.2f, 1e-3f);
    }
}

TEST_F(CameraFollowTest, TheCameraNeverTurnsWithTheTrucksHeading) {
    for (float yaw : {0.0f, 37.0f, 90.0f, 180.0f, -135.0f}) {
        SCOPED_TRACE(yaw);
        Build();
        // 1.8 degrees a step, or up to 180 over the 100 steps, which is ample for undoing the yaw
        // and reaching the pitch of 45.
        cf->rotationSmoothness = 90.0f;
        // Even a camera placed turned sideways comes back to looking straight along +z.
        camera->SetRotation(math::Euler(0.0f, 25.0f, 0.0f));
        cf->needToZoom = false;
        for (int i = 0; i < 100; ++i) {
            // The heading changes in each step as well, so a camera that took up even part of it
            // would end up turned.
            truck->SetRotation(math::Euler(0.0f, yaw + 3.0f * static_cast<float>(i), 0.0f));
            truck->SetPosition(truck->Position() + truck->Forward() * 0.2f);
            engine.Step(kStep);
        }
        EXPECT_NEAR(math::Angle(camera->Rotation(), math::Euler(45.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
        // Right stays on world +x only when there is neither yaw nor roll; pitch does not affect
        // it.
        EXPECT_NEAR(camera->Right().x, 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(camera->Position() - (truck->Position() + cf->startPosition)), 0.0f, 1e-3f);
    }
}

TEST_F(CameraFollowTest, AnOffComponentLeavesTheCameraToWhoeverDrivesIt) {
    Build();
    cf->SetEnabled(false);
    camera->SetPosition({1.0f, 2.0f, 3.0f});
    Steps(5);
    EXPECT_EQ(camera->Position(), Vec3(1.0f, 2.0f, 3.0f));
}

// Two overlapping zoom-out areas: A spans x -5..5, B spans x 0..10.
class BaseZoomOutTest : public CameraFollowTest {
protected:
    // Leaves the truck outside both areas with the zoom off, so that an entry shows as the flag
    // turning true.
    void BuildAreas() {
        Build([this](Scene& s) {
            for (float x : {0.0f, 5.0f}) {
                Node* area = s.CreateNode(x == 0.0f ? "AreaA" : "AreaB");
                area->SetPosition({x, 0.0f, 0.0f});
                auto* box = area->AddComponent<BoxCollider>();
                box->isTrigger = true;
                box->size = {10.0f, 4.0f, 10.0f};
                area->AddComponent<BaseZoomOut>()->_cf = cf;
            }
            truck->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
            other = s.CreateNode("Pedestrian");
            other->SetPosition({-30.0f, 0.0f, 0.0f});
            other->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
        });
        truck->SetPosition({-30.0f, 0.0f, 30.0f});
        // Lets the scene run once with the truck outside before the flag, which a level starts
        // with on, is cleared.
        Steps(1);
        cf->needToZoom = false;
    }
    Node* other = nullptr;
};

TEST_F(BaseZoomOutTest, LeavingOneAreaEndsTheZoomThoughAnotherStillHoldsTheTruck) {
    BuildAreas();
    // The truck's box is 1 wide and covers x -3.5..-2.5, which is inside A only; at 2 it is in
    // both.
    truck->SetPosition({-3.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_TRUE(cf->needToZoom) << "entered A";
    truck->SetPosition({2.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_TRUE(cf->needToZoom) << "entered B too";
    truck->SetPosition({8.0f, 0.0f, 0.0f});
    Steps(1);
    // An area clears the flag on exit without asking whether another still holds the truck, so A's
    // exit wins over B.
    EXPECT_FALSE(cf->needToZoom) << "left A, still in B";
    truck->SetPosition({30.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_FALSE(cf->needToZoom);
}

TEST_F(BaseZoomOutTest, OnlyThePlayerSwitchesTheView) {
    BuildAreas();
    other->SetPosition({-3.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_FALSE(cf->needToZoom);
    // Set by hand, so that the pedestrian's exit would clear it if the areas did not look at who
    // leaves.
    cf->needToZoom = true;
    other->SetPosition({-30.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_TRUE(cf->needToZoom);
}

}  // namespace
}  // namespace scoop
