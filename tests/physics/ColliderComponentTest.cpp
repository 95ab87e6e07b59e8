// Trigger events as components see them: through the frame loop, on both sides, on the
// collider's own node, and on separation, disabling, deactivation and destruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

// Recorders are created by AddComponent without arguments, so they reach the test's lines through
// this pointer. Note writes through it unchecked: callbacks may come only between SetUp and
// TearDown.
std::vector<std::string>* journal = nullptr;

class TriggerRecorder : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
    // One line per callback, own node first: "Box enter Ball" was heard by the box.
    void Note(const char* what, Collider& other) {
        journal->push_back(GetNode()->name + " " + what + " " + other.GetNode()->name);
    }
};

class ColliderComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        journal = &lines;
        // The scene is put together before the engine adopts it, so isTrigger can be set as a
        // plain field here; the tests that change it later call Refresh. The box starts 3 units
        // from the ball, out of contact.
        auto s = std::make_unique<Scene>("Triggers");
        box = s->CreateNode("Box");
        box->SetPosition({-3.0f, 0.0f, 0.0f});
        auto* bc = box->AddComponent<BoxCollider>();
        bc->isTrigger = true;
        box->AddComponent<TriggerRecorder>();
        ball = s->CreateNode("Ball");
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        ball->AddComponent<TriggerRecorder>();
        engine.AdoptScene(std::move(s));
    }
    void TearDown() override { journal = nullptr; }

    // One frame at 0.02 s is exactly one fixed step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(0.02f);
    }
    // Hands over the lines and clears them, so each check sees only what happened since the last
    // one.
    std::vector<std::string> Take() {
        auto out = lines;
        lines.clear();
        return out;
    }

    Engine engine{{}};
    std::vector<std::string> lines;
    // Both nodes belong to the adopted scene; these pointers do not keep them alive.
    Node* box = nullptr;
    Node* ball = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(ColliderComponentTest, BoxMovingThroughSphereGivesEnterStaysExitOnBothSides) {
    Step();
    EXPECT_TRUE(Take().empty());
    box->SetPosition({0.0f, 0.0f, 0.0f});
    Step();
    // The exact order is part of the check: the box's side comes before the ball's.
    EXPECT_EQ(Take(), (Lines{"Box enter Ball", "Ball enter Box"}));
    Step(2);
    EXPECT_EQ(Take(), (Lines{"Box stay Ball", "Ball stay Box", "Box stay Ball", "Ball stay Box"}));
    box->SetPosition({3.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(Take(), (Lines{"Box exit Ball", "Ball exit Box"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(ColliderComponentTest, TwoPlainCollidersGiveNothingTriggersAgainstTriggersDo) {
    box->GetComponent<BoxCollider>()->isTrigger = false;
    box->GetComponent<BoxCollider>()->Refresh();
    box->SetPosition({0.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_TRUE(Take().empty());

    // The two have overlapped all along, yet becoming triggers counts as a new contact. With two
    // triggers each side still hears one enter, not two.
    box->GetComponent<BoxCollider>()->isTrigger = true;
    box->GetComponent<BoxCollider>()->Refresh();
    ball->GetComponent<SphereCollider>()->isTrigger = true;
    ball->GetComponent<SphereCollider>()->Refresh();
    Step();
    EXPECT_EQ(Take(), (Lines{"Box enter Ball", "Ball enter Box"}));
}

TEST_F(ColliderComponentTest, DisablingOrDeactivatingOneSideGivesExit) {
    box->SetPosition({0.0f, 0.0f, 0.0f});
    Step();
    // Drops the enter lines, so the next check holds the exit alone.
    Take();
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    // Both colliders' nodes are active, so both hear it.
    EXPECT_EQ(Take(), (Lines{"Box exit Ball", "Ball exit Box"}));

    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"Box enter Ball", "Ball enter Box"}));

    ball->SetActive(false);
    Step();
    // An inactive node's components receive nothing.
    EXPECT_EQ(Take(), (Lines{"Box exit Ball"}));
}

TEST_F(ColliderComponentTest, DestroyingOneSideGivesExitToTheOtherAtTheEndOfTheFrame) {
    box->SetPosition({0.0f, 0.0f, 0.0f});
    Step();
    Take();
    // After the destruction the raw ball pointer must not be used; the Ref turns false instead and
    // can still be asked.
    Ref<Node> ballRef = ball;
    ball->Destroy();
    Step();
    // The stay of this frame's fixed step still happens; the exit comes as the ball goes.
    EXPECT_EQ(Take(), (Lines{"Box stay Ball", "Ball stay Box", "Box exit Ball"}));
    EXPECT_FALSE(ballRef);
    Step(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ColliderComponentTest, WorldBoundsFollowTheNode) {
    box->SetPosition({5.0f, 1.0f, 2.0f});
    box->SetLocalScale({2.0f, 1.0f, 1.0f});
    // Read without a frame in between, so the bounds come from the node as it is now. The default
    // box is 1 wide: scaled by 2 it reaches 1 to each side of x = 5, while y and z keep half a
    // unit.
    Aabb b = box->GetComponent<BoxCollider>()->Bounds();
    EXPECT_NEAR(b.min.x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 6.0f, 1e-4f);
    EXPECT_NEAR(b.min.y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.max.z, 2.5f, 1e-4f);
}

}  // namespace
}  // namespace scoop
