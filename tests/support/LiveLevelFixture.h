#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "collection/TrashHolder.h"
#include "driving/CameraFollow.h"
#include "driving/PlayerController.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "tests/support/GameDoubles.h"
#include "tutorial/CameraHintFollow.h"
#include "tutorial/GameHints.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::test {

// A live scene with the level's central components, their start sequences left out: the
// game controller and the upgrade system are disabled before their first frame and wired by
// hand, so each test sets exactly the state it is about. Every process-wide double (data
// folder, SDK, audio, vibration) is installed here and restored in TearDown. The fixtures
// below add the parts their tests work on.
class LiveLevelTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `name` names the doubles' data folder; the scene is `sceneName`.
    LiveLevelTest(std::string name, std::string sceneName) : name(std::move(name)), sceneName(std::move(sceneName)) {}

    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
        doubles = std::make_unique<GameDoubles>(name);
        engine = std::make_unique<Engine>(Engine::Options{doubles->Dir()});
        scene = engine->AdoptScene(std::make_unique<Scene>(sceneName));
        const CentralComponents central = AddCentralComponents(*scene);
        game = central.game;
        upgrades = central.upgrades;
    }

    void TearDown() override {
        engine.reset();
        doubles.reset();
    }

    void Frames(int n, float frame = kFrame) {
        for (int i = 0; i < n; ++i) engine->Step(frame);
    }

    // The container models of truck `truckId`, the list grown to hold it.
    std::vector<Ref<Node>>& Containers(int truckId) {
        if (upgrades->TruckIdContainers.size() <= static_cast<size_t>(truckId)) {
            upgrades->TruckIdContainers.resize(static_cast<size_t>(truckId) + 1);
        }
        return upgrades->TruckIdContainers[static_cast<size_t>(truckId)].containersArray;
    }

    // Takes every piece out of the holder's slots, as the recycler's flights do on arrival.
    static void Empty(TrashHolder& holder) {
        Node* slots = holder._parent.Get();
        for (int i = 0; i < slots->ChildCount(); ++i) {
            Node* slot = slots->GetChild(i);
            while (slot->ChildCount() > 0) slot->GetChild(0)->SetParent(nullptr);
        }
    }

    std::unique_ptr<GameDoubles> doubles;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    GameController* game = nullptr;
    UpdateSystem* upgrades = nullptr;

private:
    std::string name;
    std::string sceneName;
};

// The collection's parts: the HUD's full label with its animator, a slot template and a bare
// truck node for the container models.
class CollectionTest : public LiveLevelTest {
protected:
    CollectionTest() : LiveLevelTest("collection", "CollectionTest") {}

    void SetUp() override {
        LiveLevelTest::SetUp();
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
        Containers(truckId) = {model};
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

    bool FullShown() const { return fullAnimator->GetBool("Full"); }
    // The full label is the HUD's; until the HUD sets its animator bool there is nothing to see.
    bool HudDrivesFullLabel() {
        ui->ActivateFullTextCanva(true);
        const bool shown = FullShown();
        ui->ActivateFullTextCanva(false);
        return shown && !FullShown();
    }

    UiController* ui = nullptr;
    Animator* fullAnimator = nullptr;
    Node* slotTemplate = nullptr;
    Node* truck = nullptr;
};

// The parts of a level the tutorial works on, wired by hand: the game controller and the
// upgrade system without their start sequences, a truck whose own driving is off (the tests
// read canMove), ten container models with their 41 slots each, the follow camera with the
// hint camera beside it, the four parts and three hints, and the tutorial itself, which starts
// with the first frame. Process-wide doubles (data folder, SDK, audio, vibration) are
// installed by LiveLevelTest.
class TutorialTest : public LiveLevelTest {
protected:
    static constexpr int kModels = 10;
    static constexpr int kSlots = 41;

    TutorialTest() : LiveLevelTest("tutorial", "TutorialTest") {}

    void SetUp() override {
        LiveLevelTest::SetUp();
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

    // `count` container models for truck `truckId`, each with its holder and 41 empty slots.
    void SetModels(int truckId, int count) {
        auto& list = Containers(truckId);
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
    Node* Model(int index, int truckId = 0) {
        return Containers(truckId)[static_cast<size_t>(index)].Get();
    }
    static Node* Slot(Node* model, int index) { return model->GetComponent<TrashHolder>()->_parent->GetChild(index); }
    // Puts a stand-in piece into slots [from, to] of a model.
    void Fill(Node* model, int from, int to) {
        for (int s = from; s <= to; ++s) scene->CreateNode("Piece", Slot(model, s));
    }
    static void Empty(Node* model) { LiveLevelTest::Empty(*model->GetComponent<TrashHolder>()); }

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

    PlayerController* pl = nullptr;
    Node* camera = nullptr;
    CameraFollow* follow = nullptr;
    CameraHintFollow* hintCamera = nullptr;
    GameHints* hints = nullptr;
};

}  // namespace scoop::test
