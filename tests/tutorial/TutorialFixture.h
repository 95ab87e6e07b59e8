#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "collection/TrashHolder.h"
#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "tests/support/GameDoubles.h"
#include "tutorial/CameraHintFollow.h"
#include "tutorial/GameHints.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::tutorialtest {

// The parts of a level the tutorial works on, wired by hand: the game controller and the
// upgrade system without their start sequences, a truck whose own driving is off (the tests
// read canMove), ten container models with their 41 slots each, the follow camera with the
// hint camera beside it, the four parts and three hints, and the tutorial itself, which starts
// with the first frame. Process-wide doubles (data folder, SDK, audio, vibration) are
// installed here and restored in TearDown.
class TutorialTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kModels = 10;
    static constexpr int kSlots = 41;

    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
        doubles = std::make_unique<test::GameDoubles>("tutorial");
        engine = std::make_unique<Engine>(Engine::Options{doubles->Dir()});
        scene = engine->AdoptScene(std::make_unique<Scene>("TutorialTest"));
        const test::CentralComponents central = test::AddCentralComponents(*scene);
        game = central.game;
        upgrades = central.upgrades;

        Node* truck = scene->CreateNode("Truck");
        truck->tag = "Player";
        pl = truck->AddComponent<PlayerController>();
        pl->SetEnabled(false);
        SetModels(0, kModels);

        camera = scene->CreateNode("Main Camera");
        follow = camera->AddComponent<CameraFollow>();
        follow->_target = truck;
        hintCamera = camera->AddComponent<CameraHintFollow>();
        hintCamera->SetEnabled(false);
        hintCamera->cameraFollow = follow;
        hintCamera->_pl = pl;

        Node* tutorial = scene->CreateNode("Tutorial");
        hints = tutorial->AddComponent<GameHints>();
        hintCamera->gameHint = hints;
        hints->cameraHintFollow = hintCamera;
        hints->_pl = pl;
        hints->FirstHint = scene->CreateNode("FirstHint", tutorial);
        hints->SecondHint = scene->CreateNode("SecondHint", tutorial);
        hints->ThirdHint = scene->CreateNode("ThirdHint", tutorial);
        hints->Recycler = scene->CreateNode("Recycler");
        hints->Main = scene->CreateNode("Main");
        hints->TruckChanges = scene->CreateNode("TruckChanges");
        hints->WorlMap = scene->CreateNode("WorldMapAccess");
    }

    void TearDown() override {
        engine.reset();
        doubles.reset();
    }

    void Frames(int n, float frame = kFrame) {
        for (int i = 0; i < n; ++i) engine->Step(frame);
    }

    // `count` container models for truck `truckId`, each with its holder and 41 empty slots.
    void SetModels(int truckId, int count) {
        if (upgrades->TruckIdContainers.size() <= static_cast<size_t>(truckId)) {
            upgrades->TruckIdContainers.resize(static_cast<size_t>(truckId) + 1);
        }
        auto& list = upgrades->TruckIdContainers[static_cast<size_t>(truckId)].containersArray;
        list.clear();
        for (int m = 0; m < count; ++m) {
            Node* model = scene->CreateNode("Container" + std::to_string(truckId) + "_" + std::to_string(m),
                                            pl->GetNode());
            Node* slots = scene->CreateNode("Slots", model);
            auto* holder = model->AddComponent<TrashHolder>();
            holder->SetEnabled(false);
            holder->_parent = slots;
            for (int s = 0; s < kSlots; ++s) scene->CreateNode("Slot", slots);
            list.emplace_back(model);
        }
    }
    Node* Model(int index, int truckId = 0) const {
        return upgrades->TruckIdContainers[static_cast<size_t>(truckId)].containersArray[static_cast<size_t>(index)].Get();
    }
    static Node* Slot(Node* model, int index) { return model->GetComponent<TrashHolder>()->_parent->GetChild(index); }
    // Puts a stand-in piece into slots [from, to] of a model.
    void Fill(Node* model, int from, int to) {
        for (int s = from; s <= to; ++s) scene->CreateNode("Piece", Slot(model, s));
    }
    // Takes every piece out of a model's slots, as the recycler's flights do on arrival.
    static void Empty(Node* model) {
        Node* slots = model->GetComponent<TrashHolder>()->_parent.Get();
        for (int s = 0; s < slots->ChildCount(); ++s) {
            while (slots->GetChild(s)->ChildCount() > 0) slots->GetChild(s)->GetChild(0)->SetParent(nullptr);
        }
    }

    // Plays the tutorial from its start into task 2: collect 11 pieces, unload them.
    void PlayToTask2() {
        Frames(1);
        Fill(Model(0), 0, 10);
        Frames(1);
        Empty(Model(0));
        Frames(1);
        ASSERT_EQ(hints->currentTask, 2);
    }

    bool Shown(const Ref<Node>& n) const { return n->ActiveSelf(); }

    std::unique_ptr<test::GameDoubles> doubles;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    GameController* game = nullptr;
    UpdateSystem* upgrades = nullptr;
    PlayerController* pl = nullptr;
    Node* camera = nullptr;
    CameraFollow* follow = nullptr;
    CameraHintFollow* hintCamera = nullptr;
    GameHints* hints = nullptr;
};

}  // namespace scoop::tutorialtest
