#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "collection/BezierMover.h"
#include "collection/TrashHolder.h"
#include "support/TempDir.h"
#include "engine/EngineComponents.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "recycling/Convertor.h"
#include "recycling/GetSpotController.h"
#include "recycling/MoneySpotController.h"
#include "recycling/SimpleRecycleController.h"
#include "recycling/StackSystem.h"
#include "recycling/TruckController.h"
#include "sdk/RecordingSdk.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "upgrades/ContainersArray.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::recyclingtest {

using test::TempDir;


// The item container the intake wraps each piece in: an animator playing "ItemRecycle"
// (Convert at 0.2 s, MoveToStack at 0.5 s) and a converter whose riding note is `note`.
// Its controller is registered in the animation library under "ItemContainer".
inline std::unique_ptr<Node> BuildItemContainer(Node* note) {
    auto clip = std::make_shared<AnimationClip>("ItemRecycle", 0.5f);
    clip->AddEvent(0.2f, "Convert").AddEvent(0.5f, "MoveToStack");
    clip->Finish();
    auto controller = std::make_shared<AnimatorController>("ItemContainer");
    controller->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true)).AddState("ItemRecycle", clip);
    std::string error;
    EXPECT_TRUE(controller->Finish(error)) << error;
    AnimationLibrary::AddController(controller);
    auto root = std::make_unique<Node>("ItemContainer");
    root->AddComponent<Animator>()->controller = "ItemContainer";
    root->AddComponent<Convertor>()->money = note;
    return root;
}

// What every recycling test runs inside: registered components, a fresh clock and keys, a
// temporary save directory, and the recording SDK, audio backend and vibration bridge in
// place of the real ones; everything is put back when it goes.
class GameDoubles {
public:
    GameDoubles() {
        RegisterEngineComponents();
        RegisterGameComponents();
        AnimationLibrary::Clear();
        Time::Reset();
        Input::Reset();
        Paths::SetPersistentDataPath(data.Path());
        auto recordingSdk = std::make_unique<RecordingSdk>();
        sdk = recordingSdk.get();
        previousSdk = PublisherSdk::SetInstance(std::move(recordingSdk));
        auto recordingAudio = std::make_unique<RecordingAudioBackend>();
        audio = recordingAudio.get();
        previousAudio = Audio::SetBackend(std::move(recordingAudio));
        auto recordingBridge = std::make_unique<RecordingBridge>();
        bridge = recordingBridge.get();
        VibrationManager::SetBridge(std::move(recordingBridge));
    }
    ~GameDoubles() {
        AnimationLibrary::Clear();
        VibrationManager::ResetForTests();
        Audio::SetBackend(std::move(previousAudio));
        PublisherSdk::SetInstance(std::move(previousSdk));
        Paths::ResetPersistentDataPath();
        Input::Reset();
        Time::Reset();
    }
    GameDoubles(const GameDoubles&) = delete;
    GameDoubles& operator=(const GameDoubles&) = delete;

    TempDir data{"recycling"};
    RecordingSdk* sdk = nullptr;
    RecordingAudioBackend* audio = nullptr;
    RecordingBridge* bridge = nullptr;

private:
    std::unique_ptr<PublisherSdk> previousSdk;
    std::unique_ptr<AudioBackend> previousAudio;
};

// A running engine with an empty live scene, a game controller and an upgrade system, the
// recording SDK, audio backend and vibration bridge, and a temporary save directory.
//
// The controller and the upgrade system are disabled so their start hooks do not run: the
// recycling classes only need `instance`, AddMoney, the sound players and the two levels.
class RecyclingTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        sdk = doubles.sdk;
        audio = doubles.audio;
        bridge = doubles.bridge;
        engine = std::make_unique<Engine>(Engine::Options{content.Path()});
        scene = engine->AdoptScene(std::make_unique<Scene>("RecyclingTest"));

        Node* gameNode = scene->CreateNode("Game");
        game = gameNode->AddComponent<GameController>();
        game->SetEnabled(false);
        GameController::instance = game;
        upgrades = gameNode->AddComponent<UpdateSystem>();
        upgrades->SetEnabled(false);
        game->updSystem = upgrades;
        // The pick-up sound player, as the controller would find it by name.
        Node* sounds = scene->CreateNode("Sounds");
        getTrash = scene->CreateNode("GetTrash", sounds)->AddComponent<AudioSource>();
        getTrash->clip = "GetTrash";
        game->GetTrash = getTrash;
        moneySound = scene->CreateNode("MoneySound", sounds)->AddComponent<AudioSource>();
        moneySound->clip = "MoneySound";
        game->MoneySound = moneySound;
    }

    void TearDown() override {
        engine.reset();
        GameController::instance = nullptr;
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }

    Node* MakeNode(const std::string& name, Node* parent = nullptr) { return scene->CreateNode(name, parent); }

    // A truck container model with `slotCount` slots under its slot parent, the first
    // `pieces` of them holding a trash piece each, registered as the active truck's only
    // model. Returns the slot parent.
    Node* MakeContainer(Node* truck, int slotCount, int pieces) {
        Node* model = MakeNode("Container" + std::to_string(containerCount++), truck);
        Node* slotParent = MakeNode("Slots", model);
        auto* holder = model->AddComponent<TrashHolder>();
        holder->SetEnabled(false);
        holder->_parent = slotParent;
        for (int i = 0; i < slotCount; ++i) {
            Node* slot = MakeNode("Slot" + std::to_string(i), slotParent);
            slot->SetLocalPosition(Vec3{0.0f, 0.0f, static_cast<float>(i) * 0.1f});
            if (i < pieces) {
                Node* piece = MakeNode("Piece" + std::to_string(i), slot);
                piece->tag = "Garbage";
                piece->AddComponent<SphereCollider>()->SetEnabled(false);
            }
        }
        if (upgrades->TruckIdContainers.empty()) upgrades->TruckIdContainers.resize(1);
        upgrades->TruckIdContainers[0].containersArray.push_back(model);
        return slotParent;
    }

    // An item container template: an animator playing "ItemRecycle" (Convert at 0.2 s,
    // MoveToStack at 0.5 s) and a converter whose riding note is `note`.
    Node* MakeItemContainerTemplate(Node* note) {
        auto root = BuildItemContainer(note);
        Node* raw = root.get();
        engine->Templates().Add("ItemContainer", std::move(root));
        return raw;
    }

    Node* MakeTemplate(const std::string& name) {
        auto root = std::make_unique<Node>(name);
        Node* raw = root.get();
        engine->Templates().Add(name, std::move(root));
        return raw;
    }

    static std::string Name(const Node* n) { return n ? n->name : "(none)"; }

    GameDoubles doubles;
    TempDir content;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    GameController* game = nullptr;
    UpdateSystem* upgrades = nullptr;
    AudioSource* getTrash = nullptr;
    AudioSource* moneySound = nullptr;
    RecordingSdk* sdk = nullptr;
    RecordingAudioBackend* audio = nullptr;
    RecordingBridge* bridge = nullptr;
    int containerCount = 0;

private:
};

}  // namespace scoop::recyclingtest
