#pragma once

// A level scene built in code around a game controller, with recording doubles for the SDK,
// the audio output and the vibrator, and a timeline that recorder components and the SDK
// write to, so the order of a sequence's effects can be checked.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "collection/TrashHolder.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "sdk/RecordingSdk.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "state/SaveTestSupport.h"
#include "upgrades/CabinsArray.h"
#include "upgrades/ContainersArray.h"
#include "upgrades/UpdateSystem.h"
#include "upgrades/WheelsArray.h"

namespace scoop::testing {

using Timeline = std::vector<std::string>;

// Writes "<node> on" / "<node> off" when its node is switched, once recording has begun.
class ActivityRecorder : public Behaviour {
public:
    Timeline* timeline = nullptr;
    bool* recording = nullptr;
    void OnEnable() override { Note(" on"); }
    void OnDisable() override { Note(" off"); }

private:
    void Note(const char* what) {
        if (timeline && recording && *recording) timeline->push_back(GetNode()->name + what);
    }
};

// Created last in a scene: every other component has woken when it does, so the recorders
// only see what the start hooks do.
class RecordingStarter : public Behaviour {
public:
    bool* recording = nullptr;
    void Awake() override {
        if (recording) *recording = true;
    }
};

// The recording SDK, also writing each report to the timeline with the stored level at that
// moment, so a report can be placed before or after a save.
class TimelineSdk : public RecordingSdk {
public:
    explicit TimelineSdk(Timeline& timeline) : timeline(timeline) {}
    // Runs inside the level-start report, to look at the state at that moment.
    std::function<void()> onLevelStart;

    void LevelStart(int level) override {
        if (onLevelStart) onLevelStart();
        timeline.push_back("LevelStart " + std::to_string(level) + StoredTruck());
        RecordingSdk::LevelStart(level);
    }
    void LevelEnd(bool completed, int score) override {
        timeline.push_back("LevelEnd" + StoredLevel());
        RecordingSdk::LevelEnd(completed, score);
    }
    SdkTicket ShowInterstitial(InterstitialAction onClosed, double delaySeconds, bool forced) override {
        timeline.push_back("Interstitial");
        return RecordingSdk::ShowInterstitial(std::move(onClosed), delaySeconds, forced);
    }

private:
    static std::string StoredLevel() {
        auto r = SaveSystem::TryLoad();
        return r.data ? " (stored level " + std::to_string(r.data->level) + ")" : " (no save)";
    }
    static std::string StoredTruck() {
        auto r = SaveSystem::TryLoad();
        return r.data ? " (stored truck " + std::to_string(r.data->CurrentTruckID) + ")" : " (no save)";
    }
    Timeline& timeline;
};

// The nodes and components of one built level.
struct Level {
    Scene* scene = nullptr;
    GameController* game = nullptr;
    Node* garbage = nullptr;
    Node* sounds = nullptr;  // parent of the five sound players
    std::vector<Node*> stars;
    Node* nextLevelText = nullptr;
    Node* player = nullptr;
    Animator* playerAnimator = nullptr;
    Node* moneyTarget = nullptr;
    Node* moneyTemplate = nullptr;

    AudioSource* Source(const char* name) const { return scene->Find(name)->GetComponent<AudioSource>(); }
};

class LevelTest : public TempDataDirTest {
protected:
    static constexpr int kSceneCount = 24;
    static constexpr const char* kSoundNames[] = {"GetTrash", "MoneySound", "ChestSound", "CompleteLevelSound",
                                                  "UpdateSound"};

    void SetUp() override {
        TempDataDirTest::SetUp();
        RegisterEngineComponents();
        RegisterGameComponents();
        savedFrameRate = Application::targetFrameRate;
        savedVSync = Application::vSyncCount;
        savedContent = Paths::ContentPath();
        Paths::SetContentPath(std::filesystem::path(SCOOP_SOURCE_DIR) / "content");
        Audio::ResetClips();
        auto ownedAudio = std::make_unique<RecordingAudioBackend>();
        audio = ownedAudio.get();
        Audio::SetBackend(std::move(ownedAudio));
        auto ownedSdk = std::make_unique<TimelineSdk>(timeline);
        sdk = ownedSdk.get();
        previousSdk = PublisherSdk::SetInstance(std::move(ownedSdk));
        VibrationManager::ResetForTests();
        auto ownedBridge = std::make_unique<RecordingBridge>();
        bridge = ownedBridge.get();
        VibrationManager::SetBridge(std::move(ownedBridge));

        // Empty level files, so that a requested switch really loads a scene of that index.
        std::vector<std::filesystem::path> files;
        for (int i = 0; i < kSceneCount; ++i) {
            auto file = dir / ("level" + std::to_string(i) + ".json");
            std::ofstream(file) << R"({"name": "Level)" << i << R"(", "nodes": []})";
            files.push_back(file);
        }
        engine = std::make_unique<Engine>(Engine::Options{dir});
        engine->SetSceneList(files);
        engine->onSceneStarted = [this](Scene& s) {
            timeline.push_back("Scene " + std::to_string(s.BuildIndex()) + " started");
        };

        fastRotate = std::make_shared<AnimatorController>("Truck");
        fastRotate->AddState("Idle");
        fastRotate->AddState("PlayerFastRotate");
        std::string error;
        ASSERT_TRUE(fastRotate->Finish(error)) << error;
    }

    void TearDown() override {
        engine.reset();
        moneyPrototype.reset();
        slotPrototype.reset();
        VibrationManager::ResetForTests();
        PublisherSdk::SetInstance(std::move(previousSdk));
        Audio::SetBackend(nullptr);
        Paths::SetContentPath(savedContent);
        Audio::ResetClips();
        Application::targetFrameRate = savedFrameRate;
        Application::vSyncCount = savedVSync;
        TempDataDirTest::TearDown();
    }

    void Store(const GameData& d) { ASSERT_TRUE(SaveSystem::Save(d)); }
    GameData Stored() {
        auto r = SaveSystem::TryLoad();
        EXPECT_TRUE(r.data.has_value());
        return r.data.value_or(GameData{});
    }
    // A record that starts in scene `index` (so no switch is requested).
    static GameData RecordAt(int index) {
        GameData d;
        d.level = index;
        d.localLevel = index;
        return d;
    }

    ActivityRecorder* Recorder(Node* node) {
        auto* r = node->AddComponent<ActivityRecorder>();
        r->timeline = &timeline;
        r->recording = &recording;
        return r;
    }

    // Builds the level scene `index` with `pieces` trash pieces; `configure` adds to it before
    // it starts (the controller wakes and starts inside this call).
    Level StartLevel(int index, int pieces, const std::function<void(Level&)>& configure = {}) {
        Level l;
        auto owned = std::make_unique<Scene>("Level", index);
        l.scene = owned.get();
        Node* controllerNode = l.scene->CreateNode("GameController");
        l.game = controllerNode->AddComponent<GameController>();
        l.garbage = l.scene->CreateNode("Garbage");
        for (int i = 0; i < pieces; ++i) l.scene->CreateNode("Trash" + std::to_string(i), l.garbage)->tag = "Garbage";
        l.sounds = l.scene->CreateNode("Sounds");
        for (const char* name : kSoundNames) {
            l.scene->CreateNode(name, l.sounds)->AddComponent<AudioSource>()->clip = name;
        }
        Node* hud = l.scene->CreateNode("Hud");
        for (int i = 0; i < 3; ++i) l.stars.push_back(l.scene->CreateNode("Star" + std::to_string(i), hud));
        l.nextLevelText = l.scene->CreateNode("NextLevelText", hud);
        l.player = l.scene->CreateNode("Player");
        l.player->tag = "Player";
        l.playerAnimator = l.player->AddComponent<Animator>();
        l.playerAnimator->SetController(fastRotate);
        l.moneyTarget = l.scene->CreateNode("MoneyTarget", hud);
        // A template lives outside the scene, as the template library's do.
        moneyPrototype = std::make_unique<Node>("MoneyItem");
        l.moneyTemplate = moneyPrototype.get();

        l.game->garbageParent = l.garbage;
        for (Node* s : l.stars) l.game->stars.push_back(s);
        l.game->NextLevelText = l.nextLevelText;
        l.game->Player = l.player;
        l.game->Target = l.moneyTarget;
        l.game->Money = l.moneyTemplate;
        if (configure) configure(l);
        l.scene->CreateNode("RecordingStarter")->AddComponent<RecordingStarter>()->recording = &recording;
        engine->AdoptScene(std::move(owned));
        return l;
    }

    // Gives the level an upgrade system with three wheel, cabin and container models for each
    // truck, each container with its slot parent and slot template.
    UpdateSystem* AddUpgradeSystem(Level& l) {
        Node* truck = l.player;
        auto* upd = l.scene->CreateNode("UpdateSystem")->AddComponent<UpdateSystem>();
        slotPrototype = std::make_unique<Node>("Slot");
        for (int t = 0; t < 2; ++t) {
            const std::string id = std::to_string(t);
            WheelsArray wheels;
            CabinsArray cabins;
            ContainersArray containers;
            Node* wheelParent = l.scene->CreateNode("Wheels" + id, truck);
            Node* cabinParent = l.scene->CreateNode("Cabins" + id, truck);
            Node* containerParent = l.scene->CreateNode("Containers" + id, truck);
            for (int m = 0; m < 3; ++m) {
                const std::string model = id + "-" + std::to_string(m);
                wheels.wheelsArray.push_back(l.scene->CreateNode("Wheel" + model, wheelParent));
                cabins.cabinsArray.push_back(l.scene->CreateNode("Cabin" + model, cabinParent));
                Node* container = l.scene->CreateNode("Container" + model, containerParent);
                auto* holder = container->AddComponent<TrashHolder>();
                holder->_parent = l.scene->CreateNode("Slots", container);
                holder->EmptyNode = slotPrototype.get();
                containers.containersArray.push_back(container);
            }
            upd->TruckIdWheels.push_back(wheels);
            upd->TruckIdCabins.push_back(cabins);
            upd->TruckIdContainers.push_back(containers);
        }
        l.game->updSystem = upd;
        return upd;
    }

    // True once the upgrade system reads the active truck's levels back from the save file;
    // tests of the controller's hand-over to it wait for that.
    static bool UpgradeSystemReadsTheSaveFile(UpdateSystem& upd) {
        GameData before = upd.gameData;
        upd.gameData.CurrentTruckID = -7;
        upd.SetTruck();
        const bool reads = upd.gameData.CurrentTruckID != -7;
        if (!reads) upd.gameData = before;
        return reads;
    }

    void Step() { engine->Step(1.0f / 60.0f); }
    int ActiveSceneIndex() const { return engine->ActiveScene()->BuildIndex(); }

    std::unique_ptr<Engine> engine;
    TimelineSdk* sdk = nullptr;
    RecordingAudioBackend* audio = nullptr;
    RecordingBridge* bridge = nullptr;  // owned by VibrationManager
    Timeline timeline;
    bool recording = false;
    std::shared_ptr<AnimatorController> fastRotate;
    std::unique_ptr<Node> moneyPrototype;
    std::unique_ptr<Node> slotPrototype;

private:
    std::unique_ptr<PublisherSdk> previousSdk;
    std::filesystem::path savedContent;
    int savedFrameRate = 0;
    int savedVSync = 0;
};

}  // namespace scoop::testing
