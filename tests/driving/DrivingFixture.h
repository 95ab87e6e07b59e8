#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "driving/PlayerController.h"
#include "driving/TouchPad.h"
#include "support/TempDir.h"
#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "upgrades/UpdateSystem.h"

namespace glm {
// Readable failure messages for positions.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace scoop::drivingtest {

// One frame of this length is exactly one fixed step.
inline constexpr float kStep = 0.02f;

using test::TempDataDir;

// A truck on an 80 x 80 square of ground, steered by a pad that covers the whole screen, with
// a game controller whose start never runs: only its truck id and the upgrade system's speed
// level and wheel sets matter to the truck. Truck 0 has seven wheel sets, truck 1 five, each
// set two wheels.
class DrivingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
    }
    void TearDown() override { GameController::instance = nullptr; }

    // Adds what the truck needs to `s`; the caller may add more (walls) before Adopt.
    void Build(std::unique_ptr<Scene> s, Vec3 truckStart = Vec3(0.0f), float truckYaw = 0.0f) {
        emitters.clear();
        Node* control = s->CreateNode("GameController");
        game = control->AddComponent<GameController>();
        game->SetEnabled(false);
        upgrades = control->AddComponent<UpdateSystem>();
        game->updSystem = upgrades;
        const int setCounts[] = {7, 5};
        for (int truckId = 0; truckId < 2; ++truckId) {
            WheelsArray sets;
            for (int i = 0; i < setCounts[truckId]; ++i) {
                Node* set = s->CreateNode("Wheels" + std::to_string(truckId) + "_" + std::to_string(i));
                for (int w = 0; w < 2; ++w) s->CreateNode("Wheel" + std::to_string(w))->SetParent(set);
                sets.wheelsArray.emplace_back(set);
            }
            upgrades->TruckIdWheels.push_back(sets);
        }

        Node* canvas = s->CreateNode("Canvas");
        canvas->AddComponent<Canvas>()->renderMode = Canvas::Mode::Overlay;
        canvas->AddComponent<UiRect>();
        Node* padNode = s->CreateNode("Pad");
        padNode->SetParent(canvas);
        auto* rect = padNode->AddComponent<UiRect>();
        rect->anchorMin = Vec2(0.0f);
        rect->anchorMax = Vec2(1.0f);
        rect->sizeDelta = Vec2(0.0f);
        padNode->AddComponent<UiImage>();
        pad = padNode->AddComponent<TouchPad>();

        truck = s->CreateNode("Truck");
        truck->tag = "Player";
        truck->SetPosition(truckStart);
        truck->SetRotation(math::Euler(0.0f, truckYaw, 0.0f));
        agent = truck->AddComponent<NavAgent>();
        player = truck->AddComponent<PlayerController>();
        player->_touchPad = pad;
        player->navMeshAgent = agent;
        for (int i = 0; i < 2; ++i) {
            Node* e = s->CreateNode("Dust" + std::to_string(i));
            e->SetParent(truck, false);
            emitters.push_back(e->AddComponent<ParticleEmitter>());
            player->WheelsParticles.emplace_back(emitters.back());
        }
        scene = engine.AdoptScene(std::move(s));
        GameController::instance = game;
        game->CurrentTruckID = 0;
        upgrades->speedLevel = 0;
    }

    // Ground only, or ground with more nodes added by the caller first.
    static std::unique_ptr<Scene> Ground() {
        auto s = std::make_unique<Scene>("Drive");
        s->CreateNode("Ground")->AddComponent<NavGround>()->size = {80.0f, 80.0f};
        return s;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    // Steers as a finger would, without going through the screen.
    void Press(Vec2 at = Vec2(500.0f)) { pad->OnPointerDown(PointerEvent{0, at, at, Vec2(0.0f)}); }
    void DragBy(Vec2 d, Vec2 from = Vec2(500.0f)) { pad->OnDrag(PointerEvent{0, from + d, from, d}); }
    void Release() { pad->OnPointerUp(PointerEvent{}); }

    Node* WheelSet(int truckId, int index) const {
        return upgrades->TruckIdWheels[static_cast<size_t>(truckId)]
            .wheelsArray[static_cast<size_t>(index)]
            .Get();
    }
    // How far the first wheel of a set has turned from its rest, in degrees.
    float WheelTurn(int truckId, int index) const {
        return math::Angle(math::Identity, WheelSet(truckId, index)->GetChild(0)->LocalRotation());
    }

    TempDataDir data;
    Engine engine{{}};
    Scene* scene = nullptr;
    GameController* game = nullptr;
    UpdateSystem* upgrades = nullptr;
    TouchPad* pad = nullptr;
    Node* truck = nullptr;
    NavAgent* agent = nullptr;
    PlayerController* player = nullptr;
    std::vector<ParticleEmitter*> emitters;
};

}  // namespace scoop::drivingtest
