#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "collection/TrashHolder.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "tests/support/GameDoubles.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::collectiontest {

// A live scene with the level's central components, their start sequences left out: the
// game controller, the upgrade system and the HUD are disabled before their first frame and
// wired by hand, so each test sets exactly the state it is about. Every process-wide double
// (data folder, SDK, audio, vibration) is installed here and restored in TearDown.
class CollectionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
        doubles = std::make_unique<test::GameDoubles>("collection");
        engine = std::make_unique<Engine>(Engine::Options{doubles->Dir()});
        scene = engine->AdoptScene(std::make_unique<Scene>("CollectionTest"));
        const test::CentralComponents central = test::AddCentralComponents(*scene);
        game = central.game;
        upgrades = central.upgrades;

        Node* hud = scene->CreateNode("Hud");
        ui = hud->AddComponent<UiController>();
        ui->SetEnabled(false);
        Node* fullText = scene->CreateNode("FullTextCanva", hud);
        fullAnimator = MakeAnimator(fullText, Controller({"Hidden"}, "Full"));
        ui->FullTextCanva = fullText;
        game->_UIController = ui;

        slotTemplate = scene->CreateNode("SlotTemplate");
        truck = scene->CreateNode("Truck");
    }

    void TearDown() override {
        engine.reset();
        doubles.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }

    // A controller with the given states (the first is the default) and an optional bool.
    static std::shared_ptr<AnimatorController> Controller(std::initializer_list<const char*> states,
                                                          const char* boolName = nullptr) {
        auto c = std::make_shared<AnimatorController>("test");
        for (const char* s : states) c->AddState(s);
        if (boolName) c->AddBool(boolName);
        return c;
    }
    static Animator* MakeAnimator(Node* node, std::shared_ptr<AnimatorController> controller) {
        std::string error;
        EXPECT_TRUE(controller->Finish(error)) << error;
        auto* a = node->AddComponent<Animator>();
        a->SetController(std::move(controller));
        return a;
    }

    // Twelve cells a test can tell apart: cell i at (i, 0.1, -i).
    static std::vector<Vec3> DistinctCells() {
        std::vector<Vec3> cells;
        for (int i = 0; i < 12; ++i) cells.push_back({static_cast<float>(i), 0.1f, static_cast<float>(-i)});
        return cells;
    }

    // One container model of the truck with its holder and an empty slot parent; it becomes
    // the only model of the given truck id.
    TrashHolder* AddContainerModel(int truckId = 0) {
        Node* model = scene->CreateNode("Container" + std::to_string(truckId), truck);
        Node* slots = scene->CreateNode("Slots", model);
        auto* holder = model->AddComponent<TrashHolder>();
        holder->_parent = slots;
        holder->EmptyNode = slotTemplate;
        holder->pos = DistinctCells();
        if (upgrades->TruckIdContainers.size() <= static_cast<size_t>(truckId)) {
            upgrades->TruckIdContainers.resize(static_cast<size_t>(truckId) + 1);
        }
        upgrades->TruckIdContainers[static_cast<size_t>(truckId)].containersArray = {model};
        return holder;
    }

    // Puts a stand-in child into every slot but the last `free` ones.
    void Occupy(TrashHolder& holder, int free) {
        Node* slots = holder._parent.Get();
        for (int i = 0; i < slots->ChildCount() - free; ++i) {
            if (slots->GetChild(i)->ChildCount() == 0) scene->CreateNode("Held", slots->GetChild(i));
        }
    }

    static int FreeSlots(const TrashHolder& holder) {
        int free = 0;
        for (int i = 0; i < holder._parent->ChildCount(); ++i)
            free += holder._parent->GetChild(i)->ChildCount() == 0;
        return free;
    }

    // Takes every piece out of the holder's slots.
    static void Empty(TrashHolder& holder) {
        Node* slots = holder._parent.Get();
        for (int i = 0; i < slots->ChildCount(); ++i) {
            Node* slot = slots->GetChild(i);
            while (slot->ChildCount() > 0) slot->GetChild(0)->SetParent(nullptr);
        }
    }

    bool FullShown() const { return fullAnimator->GetBool("Full"); }
    // The full label is the HUD's; until the HUD sets its animator bool there is nothing to see.
    bool HudDrivesFullLabel() {
        ui->ActivateFullTextCanva(true);
        const bool shown = FullShown();
        ui->ActivateFullTextCanva(false);
        return shown && !FullShown();
    }

    std::unique_ptr<test::GameDoubles> doubles;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    GameController* game = nullptr;
    UpdateSystem* upgrades = nullptr;
    UiController* ui = nullptr;
    Animator* fullAnimator = nullptr;
    Node* slotTemplate = nullptr;
    Node* truck = nullptr;
};

}  // namespace scoop::collectiontest
