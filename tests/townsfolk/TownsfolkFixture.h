/*
 * Builds a small town for tests of walkers and residents, assembling each person in code from a
 * node, a NavAgent, an Animator and one controller component. SetUp puts the ground and the truck
 * into a scene the fixture still owns; a test then calls Walker or Resident, next Adopt to hand
 * the scene to the engine, and last Steps to run it. People must be added before Adopt, because
 * the helpers create their nodes through scene, which Adopt gives away.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driving/PlayerController.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "state/GameComponents.h"
#include "townsfolk/RunHumanController.h"
#include "townsfolk/WalkingPersonController.h"

namespace scoop::townsfolktest {

// One frame of this length is exactly one fixed step: the crowd moves, then the people think.
inline constexpr float kStep = 0.02f;
inline constexpr float kSafety = 8.0f;
// Walkers and residents share these speeds; over one kStep they come to 0.12 units running and
// 0.04 walking.
inline constexpr float kRunSpeed = 6.0f;
inline constexpr float kWalkSpeed = 2.0f;

// An animator controller with the named states and bools and no transitions: a test plays the
// states itself. Each state is an empty one that stays until something else is played.
inline std::shared_ptr<const AnimatorController> Controller(const std::string& name,
                                                            const std::vector<std::string>& states,
                                                            const std::vector<std::string>& bools) {
    auto c = std::make_shared<AnimatorController>(name);
    for (const auto& b : bools) c->AddBool(b);
    for (const auto& s : states) c->AddState(s);
    std::string error;
    // EXPECT rather than ASSERT, since ASSERT works only in functions returning void. A failed
    // Finish marks the test as failed, but the controller is still returned.
    EXPECT_TRUE(c->Finish(error)) << error;
    return c;
}

// An 80 x 80 square of ground, a truck that is only a node (tagged Player, with a collider and
// a PlayerController whose own steps never run), and the people a test adds before Adopt.
class TownsfolkTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
        scene = std::make_unique<Scene>("Town");
        scene->CreateNode("Ground")->AddComponent<NavGround>()->size = {80.0f, 80.0f};
        truck = scene->CreateNode("Truck");
        truck->tag = "Player";
        // About 42 units from the origin (the root of 30² + 30²), well beyond kSafety, so people
        // placed near the origin start outside that distance.
        truck->SetPosition({30.0f, 0.0f, 30.0f});
        player = truck->AddComponent<PlayerController>();
        player->SetEnabled(false);
        // Set by hand: with the component disabled, its own steps do not rewrite this value.
        player->moving = true;
        truckBox = truck->AddComponent<BoxCollider>();
        truckBox->size = {2.0f, 2.0f, 4.0f};
    }

    Node* Agent(const std::string& name, Vec3 at, std::shared_ptr<const AnimatorController> controller) {
        Node* n = scene->CreateNode(name);
        n->SetPosition(at);
        auto* agent = n->AddComponent<NavAgent>();
        agent->speed = kWalkSpeed;
        agent->radius = 0.35f;
        auto* animator = n->AddComponent<Animator>();
        // A null controller leaves the Animator in place with nothing to play.
        if (controller) animator->SetController(std::move(controller));
        return n;
    }

    WalkingPersonController* Walker(Vec3 at, const std::vector<Vec3>& points) {
        // The counter is shared with Resident, so a walker followed by a resident gives Walker1
        // and Resident2, and names stay distinct within a test.
        Node* n = Agent("Walker" + std::to_string(++people), at,
                        Controller("TestWalker", {"Walk", "Run", "LookArround"}, {"Danger"}));
        auto* w = n->AddComponent<WalkingPersonController>();
        w->navMeshAgent = n->GetComponent<NavAgent>();
        w->_animator = n->GetComponent<Animator>();
        w->Player = truck;
        w->SafetyDistance = kSafety;
        w->runSpeed = kRunSpeed;
        w->walkSpeed = kWalkSpeed;
        w->RunParticle = Dust(n);
        for (size_t k = 0; k < points.size(); ++k) {
            // Created without a parent, so the points stay where they are while the walker moves.
            // The first walker's points are Walker1_P0, Walker1_P1 and so on; an empty list leaves
            // walkPoints empty.
            Node* p = scene->CreateNode(n->name + "_P" + std::to_string(k));
            p->SetPosition(points[k]);
            w->walkPoints.emplace_back(p);
        }
        return w;
    }

    RunHumanController* Resident(Vec3 at, std::shared_ptr<const AnimatorController> controller = nullptr) {
        // Null means the default set of states here, unlike in Agent, so a resident always has an
        // animator controller.
        if (!controller) {
            controller = Controller("TestResident", {"LookAround", "Run", "Walk", "Cheer"}, {"Danger", "ImHome"});
        }
        Node* n = Agent("Resident" + std::to_string(++people), at, std::move(controller));
        auto* r = n->AddComponent<RunHumanController>();
        r->_nawMesh = n->GetComponent<NavAgent>();
        r->Player = truck;
        r->SafetyDistance = kSafety;
        r->runSpeed = kRunSpeed;
        r->walkSpeed = kWalkSpeed;
        r->RunParticle = Dust(n);
        return r;
    }

    Node* Dust(Node* owner) {
        Node* d = scene->CreateNode("Dust");
        d->SetParent(owner, false);
        // Starts inactive, so finding it active later means that something switched it on during
        // the test.
        d->SetActive(false);
        return d;
    }

    // Leaves scene empty; from here on the engine owns the nodes and a test reaches the scene
    // through live.
    void Adopt() { live = engine.AdoptScene(std::move(scene)); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }

    static Animator* AnimatorOf(const Behaviour* b) { return b->GetNode()->GetComponent<Animator>(); }
    static NavAgent* AgentOf(const Behaviour* b) { return b->GetNode()->GetComponent<NavAgent>(); }

    Engine engine{{}};
    // Declared after engine and so destroyed before it, which matters when a test ends without
    // calling Adopt. The raw pointers below own nothing.
    std::unique_ptr<Scene> scene;
    Scene* live = nullptr;
    Node* truck = nullptr;
    PlayerController* player = nullptr;
    BoxCollider* truckBox = nullptr;
    int people = 0;
};

}  // namespace scoop::townsfolktest
