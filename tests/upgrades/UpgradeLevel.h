/*
 * Provides a googletest fixture that runs one upgrade level headlessly from a given save record.
 * SetUp installs the recording doubles and a fresh engine. A test then calls StartLevel, which
 * stores the record, builds the scene and hands it to the engine, and afterwards advances time
 * with Frames. The fixture keeps raw pointers to the built parts so that tests can act on them and
 * read the results. TearDown destroys the engine first, then puts the previous SDK, audio backend
 * and data path back.
 */
#pragma once

// A level built in code with everything the upgrade, HUD, truck switch and claw purchase
// components reach: the game controller, the HUD with its button groups and level bars, the
// upgrade system with both trucks' part models, the two switch zones, the claw purchase zone
// and the upgrade area. The save file lives in a temporary data directory; the SDK and the
// audio output are recording doubles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection/TrashHolder.h"
#include "driving/CameraFollow.h"
#include "engine/EngineComponents.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "sdk/RecordingSdk.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "state/SaveSystem.h"
#include "upgrades/BuyingClawZone.h"
#include "upgrades/ClawPriceText.h"
#include "upgrades/SetTruckForLevel.h"
#include "upgrades/TruckIDChanger.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::upgradetest {

// Counts the money items instantiated by the claw payment's money animation.
class SpawnCounter : public Behaviour {
public:
    // Shared by all instances and outlives a single test, so SetUp zeroes it; otherwise one test's
    // spawns would count in the next.
    static inline int spawned = 0;
    void Awake() override { ++spawned; }
};

// The part models of one truck, each list under its own parent with a "Bounce" animator.
struct TruckParts {
    Node* wheelsParent = nullptr;
    Node* cabinsParent = nullptr;
    Node* containersParent = nullptr;
    // An index here is the model index: Build passes these lists to UpdateSystem in the same
    // order, so tests can compare positions directly.
    std::vector<Node*> wheels;
    std::vector<Node*> cabins;
    std::vector<Node*> containers;
};

// One kind's corner of the upgrade panel: group/[Paid, Free, Panel/Cost].
struct KindWidgets {
    Node* group = nullptr;
    Node* paid = nullptr;
    Node* free = nullptr;
    UiText* cost = nullptr;
    // The bar and the level text are created directly under the canvas, beside the group and not
    // inside it.
    UiImage* bar = nullptr;
    AnimationPlayer* barPlayer = nullptr;
    UiText* levelText = nullptr;
};

// One truck switch zone. The component and the animator sit on the same node, and the display
// models are direct children of that node.
struct ZoneParts {
    TruckIDChanger* zone = nullptr;
    Animator* animator = nullptr;
    std::vector<Node*> wheels;
    std::vector<Node*> cabins;
    std::vector<Node*> containers;
};

// Sizes and optional parts of the level. The model counts apply to both trucks alike, and a
// default-constructed value gives the full level without trash holders or a preset truck.
struct LevelOptions {
    int wheelModels = 5;
    int cabinModels = 3;
    int containerModels = 3;
    // The display wheels have their own count; the zones' cabins and containers are fixed at two
    // each in Build.
    int zoneWheelModels = 4;
    std::optional<int> truckForLevel;  // a SetTruckForLevel on the controller's node
    // When false, claw, clawArea and clawPrice stay null, so a test that turns this off must not
    // touch them.
    bool clawZone = true;
    bool trashHolders = false;  // a TrashHolder with its slot parent on every container model
};

class UpgradeLevelTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Seconds. It sets the length of the stripe clip in Kind and the frame count in LetStripesEnd,
    // so the two stay in step.
    static constexpr float kStripeLength = 0.5f;

    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
        Define<SpawnCounter>("UpgradeTestSpawnCounter");
        SpawnCounter::spawned = 0;
        // mkdtemp overwrites the trailing X characters in place, which is why the pattern is a
        // mutable string. Each test gets its own directory, so no save carries over from another.
        std::string pattern = (std::filesystem::temp_directory_path() / "scoop-upgrades-XXXXXX").string();
        dataDir = mkdtemp(pattern.data());
        Paths::SetPersistentDataPath(dataDir);
        auto recording = std::make_unique<RecordingSdk>();
        // The raw pointer is taken before the move empties the unique_ptr. SetInstance hands back
        // the instance it replaces, which is kept for TearDown; the audio backend below follows
        // the same pattern.
        sdk = recording.get();
        previousSdk = PublisherSdk::SetInstance(std::move(recording));
        auto recorder = std::make_unique<RecordingAudioBackend>();
        audio = recorder.get();
        previousAudio = Audio::SetBackend(std::move(recorder));
        engine = std::make_unique<Engine>(Engine::Options{Paths::ContentPath()});
        std::vector<std::filesystem::path> scenes;
        // Gives each level index its own path, so index 3 becomes scenes/level3.json. The level
        // under test does not come from these files, as Build makes it in code.
        for (int i = 0; i < GameData::LevelCount; ++i) scenes.emplace_back("scenes/level" + std::to_string(i) + ".json");
        engine->SetSceneList(std::move(scenes));
    }

    void TearDown() override {
        // The engine goes first, while both doubles are still installed, so anything its
        // components call during destruction still reaches them. After the next two lines the sdk
        // and audio pointers must not be used.
        engine.reset();
        Audio::SetBackend(std::move(previousAudio));
        PublisherSdk::SetInstance(std::move(previousSdk));
        Paths::ResetPersistentDataPath();
        std::error_code ec;
        // The error_code overload reports failure without throwing, so a directory that cannot be
        // removed does not fail the test.
        std::filesystem::remove_all(dataDir, ec);
    }

    // Stores the record, then builds the level and starts it (every Awake, then every Start).
    void StartLevel(const GameData& record, const LevelOptions& options = {}) {
        // A failed ASSERT returns from this function, not from the calling test, so the scene
        // pointers would still be null there. Saving comes first so that the record is on disk
        // before any component wakes.
        ASSERT_TRUE(SaveSystem::Save(record));
        auto built = std::make_unique<Scene>("Level", 0);
        // Build creates its nodes through this raw pointer, and it remains usable after ownership
        // moves to the engine below.
        scene = built.get();
        Build(options);
        // Adopting comes last because it starts the components: all the references that Build
        // fills in must be in place by then.
        engine->AdoptScene(std::move(built));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    // Lets every level bar's stripe run out.
    void LetStripesEnd() { Frames(static_cast<int>(kStripeLength / kFrame) + 2); }

    // Fields other than these two keep their GameData defaults.
    static GameData Record(int money, int maxReachedLvl = 1) {
        GameData d;
        d.money = money;
        d.maxReachedLvl = maxReachedLvl;
        return d;
    }

    // Indices come out in ascending order, so one comparison checks the whole list: a result of
    // {2} means model 2 is on and all the others are off.
    static std::vector<int> ActiveIndices(const std::vector<Node*>& models) {
        std::vector<int> out;
        for (size_t i = 0; i < models.size(); ++i) {
            if (models[i]->ActiveSelf()) out.push_back(static_cast<int>(i));
        }
        return out;
    }

    // Counts from SetUp on, since the backend is new for each test. Plays during StartLevel are
    // included, so compare against an earlier count when testing a single upgrade.
    int UpdateSoundPlays() const { return static_cast<int>(audio->PlaysOf("UpdateSound").size()); }

    // The scene's parts, valid while the level runs.
    GameController* gc = nullptr;
    UpdateSystem* upd = nullptr;
    UiController* hud = nullptr;
    Node* gcNode = nullptr;
    // Indexed by truck id, in the order the lists are pushed into UpdateSystem.
    TruckParts trucks[2];
    KindWidgets speed, capacity, income;
    UiText* moneyLabel = nullptr;
    UiText* levelLabel = nullptr;
    UiImage* progressBar = nullptr;
    Animator* fullIndicator = nullptr;
    Animator* moneyIcon = nullptr;
    Node* truck = nullptr;
    Collider* truckCollider = nullptr;
    Collider* strayCollider = nullptr;  // a collider without the "Player" tag
    ZoneParts zones[2];
    BuyingClawZone* claw = nullptr;
    Node* clawArea = nullptr;  // the purchase zone as a whole, parent of the zone's node
    UiText* clawPrice = nullptr;
    UpdateSpotContainer* spot = nullptr;
    Node* panel = nullptr;
    CameraFollow* camera = nullptr;

    Scene* scene = nullptr;
    // Owns the adopted scene and the template library, so resetting it invalidates the scene
    // pointers above.
    std::unique_ptr<Engine> engine;
    RecordingSdk* sdk = nullptr;
    RecordingAudioBackend* audio = nullptr;
    std::filesystem::path dataDir;

private:
    // Builds a separate controller for the node, with Idle, the given states and a Full flag
    // whether or not the node uses it. Finish must succeed before the controller is attached.
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    static Animator* AddAnimator(Node* node, const std::vector<std::string>& states) {
        auto controller = std::make_shared<AnimatorController>("test-" + node->name);
        controller->AddState("Idle");
        for (const std::string& s : states) controller->AddState(s);
        controller->AddBool("Full");
        std::string error;
        EXPECT_TRUE(controller->Finish(error)) << error;
        auto* animator = node->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }

    // Names the nodes by index, such as Wheel0 and Wheel1, and returns them in creation order.
    std::vector<Node*> Models(Node* parent, const std::string& name, int count) {
        std::vector<Node*> out;
        for (int i = 0; i < count; ++i) out.push_back(scene->CreateNode(name + std::to_string(i), parent));
        return out;
    }

    KindWidgets Kind(Node* canvas, const std::string& name) {
        KindWidgets k;
        k.group = scene->CreateNode(name + "Group", canvas);
        k.paid = scene->CreateNode("Paid", k.group);
        k.free = scene->CreateNode("Free", k.group);
        Node* holder = scene->CreateNode("Panel", k.group);
        k.cost = scene->CreateNode("Cost", holder)->AddComponent<UiText>();
        Node* bar = scene->CreateNode(name + "Bar", canvas);
        k.bar = bar->AddComponent<UiImage>();
        k.barPlayer = bar->AddComponent<AnimationPlayer>();
        k.barPlayer->AddClip(std::make_shared<AnimationClip>("UpdateStripe", kStripeLength));
        k.levelText = scene->CreateNode(name + "LevelText", canvas)->AddComponent<UiText>();
        return k;
    }

    // Creates nodes and wires fields without starting anything. It needs both scene and engine to
    // be set, because the item templates go into the engine's library and not into the scene.
    void Build(const LevelOptions& options) {
        // The HUD first: its start hides the free buttons before anything refreshes them.
        Node* canvas = scene->CreateNode("Canvas");
        hud = canvas->AddComponent<UiController>();
        moneyLabel = scene->CreateNode("Money", canvas)->AddComponent<UiText>();
        levelLabel = scene->CreateNode("Level", canvas)->AddComponent<UiText>();
        progressBar = scene->CreateNode("Progress", canvas)->AddComponent<UiImage>();
        Node* moneyContainer = scene->CreateNode("MoneyContainer", canvas);
        moneyIcon = AddAnimator(moneyContainer, {"Resize"});
        Node* full = scene->CreateNode("FullText", canvas);
        fullIndicator = AddAnimator(full, {});
        speed = Kind(canvas, "Speed");
        capacity = Kind(canvas, "Capacity");
        income = Kind(canvas, "Income");
        hud->money = moneyLabel;
        hud->level = levelLabel;
        hud->progressBar = progressBar;
        hud->MoneyContainer = moneyContainer;
        hud->FullTextCanva = full;
        hud->speedCost = speed.cost;
        hud->capacityCost = capacity.cost;
        hud->incomeCost = income.cost;
        hud->speedLevel = speed.bar;
        hud->capacityLevel = capacity.bar;
        hud->incomeLevel = income.bar;
        hud->speedLevelText = speed.levelText;
        hud->capacityLevelText = capacity.levelText;
        hud->incomeLevelText = income.levelText;

        gcNode = scene->CreateNode("GameController");
        gc = gcNode->AddComponent<GameController>();
        // The test is for presence, not for the value, so truck id 0 also adds the component.
        if (options.truckForLevel) gcNode->AddComponent<SetTruckForLevel>()->_truckID = *options.truckForLevel;
        Node* sounds = scene->CreateNode("Sounds");
        for (const char* name : {"GetTrash", "MoneySound", "ChestSound", "CompleteLevelSound", "UpdateSound"}) {
            // Node and clip share one name; the clip name is what UpdateSoundPlays looks up in the
            // recorded plays.
            scene->CreateNode(name, sounds)->AddComponent<AudioSource>()->clip = name;
        }
        Node* garbage = scene->CreateNode("Garbage");
        scene->CreateNode("Piece", garbage)->tag = "Garbage";
        for (int i = 0; i < 3; ++i) gc->stars.push_back(scene->CreateNode("Star" + std::to_string(i), canvas));
        gc->NextLevelText = scene->CreateNode("NextLevelText", canvas);
        auto moneyItem = std::make_unique<Node>("MoneyItem");
        moneyItem->AddComponent<SpawnCounter>();
        Node* moneyTemplate = moneyItem.get();
        // The template is built outside the scene and the library takes ownership, so the raw
        // pointer saved above is what the controller can refer to after the move.
        engine->Templates().Add("MoneyItem", std::move(moneyItem));
        gc->Money = moneyTemplate;
        gc->Target = scene->CreateNode("MoneyTarget", canvas);
        gc->garbageParent = garbage;
        gc->_UIController = hud;

        Node* systemNode = scene->CreateNode("UpdateSystem");
        upd = systemNode->AddComponent<UpdateSystem>();
        gc->updSystem = upd;

        // Stays null without trash holders; the loop below reads it under the same option.
        Node* slotTemplate = nullptr;
        if (options.trashHolders) {
            auto slot = std::make_unique<Node>("Slot");
            slotTemplate = slot.get();
            engine->Templates().Add("Slot", std::move(slot));
        }
        truck = scene->CreateNode("Truck");
        truck->tag = "Player";
        AddAnimator(truck, {"PlayerFastRotate"});
        truckCollider = truck->AddComponent<BoxCollider>();
        gc->Player = truck;
        for (int t = 0; t < 2; ++t) {
            TruckParts& p = trucks[t];
            const std::string id = std::to_string(t);
            p.wheelsParent = scene->CreateNode("Wheels" + id, truck);
            p.cabinsParent = scene->CreateNode("Cabins" + id, truck);
            p.containersParent = scene->CreateNode("Containers" + id, truck);
            AddAnimator(p.wheelsParent, {"Bounce"});
            AddAnimator(p.cabinsParent, {"Bounce"});
            AddAnimator(p.containersParent, {"Bounce"});
            p.wheels = Models(p.wheelsParent, "Wheel", options.wheelModels);
            p.cabins = Models(p.cabinsParent, "Cabin", options.cabinModels);
            p.containers = Models(p.containersParent, "Container", options.containerModels);
            if (options.trashHolders) {
                for (Node* model : p.containers) {
                    auto* holder = model->AddComponent<TrashHolder>();
                    // Each container gets its own slot parent, while all holders share one slot
                    // template. The twelve slot positions all lie at the origin.
                    holder->_parent = scene->CreateNode("Slots", model);
                    holder->EmptyNode = slotTemplate;
                    holder->pos.assign(12, Vec3{0.0f});
                }
            }
            // The outer index is the truck id and the inner index the model, so truck 0 must be
            // pushed before truck 1.
            upd->TruckIdWheels.push_back(WheelsArray{std::vector<Ref<Node>>(p.wheels.begin(), p.wheels.end())});
            upd->TruckIdCabins.push_back(CabinsArray{std::vector<Ref<Node>>(p.cabins.begin(), p.cabins.end())});
            upd->TruckIdContainers.push_back(
                ContainersArray{std::vector<Ref<Node>>(p.containers.begin(), p.containers.end())});
        }
        Node* stray = scene->CreateNode("Pedestrian");
        stray->tag = "Untagged";
        strayCollider = stray->AddComponent<BoxCollider>();

        for (int t = 0; t < 2; ++t) {
            ZoneParts& z = zones[t];
            Node* zoneNode = scene->CreateNode("Zone" + std::to_string(t));
            // Children 0 and 1 are what the zone's claw check switches.
            scene->CreateNode("Locked", zoneNode);
            scene->CreateNode("Unlocked", zoneNode);
            z.animator = AddAnimator(zoneNode, {"IN", "Out"});
            // The display models come after Locked and Unlocked so that those two keep child
            // indices 0 and 1. With the default options the wheels take 2 to 5, the cabins 6 and
            // 7, and the containers 8 and 9.
            z.wheels = Models(zoneNode, "ShowWheel", options.zoneWheelModels);
            z.cabins = Models(zoneNode, "ShowCabin", 2);
            z.containers = Models(zoneNode, "ShowContainer", 2);
            z.zone = zoneNode->AddComponent<TruckIDChanger>();
            z.zone->_id = t;
            z.zone->wheels.assign(z.wheels.begin(), z.wheels.end());
            z.zone->cabin.assign(z.cabins.begin(), z.cabins.end());
            z.zone->container.assign(z.containers.begin(), z.containers.end());
            gc->changes.push_back(z.zone);
        }

        if (options.clawZone) {
            clawArea = scene->CreateNode("ClawArea");
            // Away from the truck, so that only a test that drives there enters it.
            clawArea->SetPosition({100.0f, 0.0f, 0.0f});
            Node* zoneNode = scene->CreateNode("ClawZone", clawArea);
            zoneNode->AddComponent<BoxCollider>()->isTrigger = true;
            claw = zoneNode->AddComponent<BuyingClawZone>();
            // Links the purchase to the second truck's switch zone, so the zones have to be built
            // before this block.
            claw->truckChenger = zones[1].zone->GetNode();
            // The price label hangs from the area, as a sibling of the trigger node and not its
            // child.
            Node* priceNode = scene->CreateNode("Price", clawArea);
            clawPrice = priceNode->AddComponent<UiText>();
            priceNode->AddComponent<ClawPriceText>();
        }

        Node* spotNode = scene->CreateNode("UpgradeSpot");
        spot = spotNode->AddComponent<UpdateSpotContainer>();
        panel = scene->CreateNode("UpgradePanel", canvas);
        Node* cameraNode = scene->CreateNode("Camera");
        camera = cameraNode->AddComponent<CameraFollow>();
        // Only its flag is under test here; its own follow logic stays out of the way.
        camera->SetEnabled(false);
        spot->updatePanel = panel;
        spot->camera = camera;
    }

    // What was installed before SetUp, held here for the length of the test so that TearDown can
    // put it back.
    std::unique_ptr<PublisherSdk> previousSdk;
    std::unique_ptr<AudioBackend> previousAudio;
};

}  // namespace scoop::upgradetest
