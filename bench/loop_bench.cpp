// Cost of one frame of the recycling loop on a busy level: trash pieces lying about (the
// argument: 100 to 10,000, 300 being a busy level), a full container unloading into the
// recycler, 40 notes flying onto the stack and the money spot releasing them to the money icon,
// with the game controller crediting every note. Rendering is not part of it. Each iteration
// builds the level (not timed) and times the first second of play; the reported time is the
// mean of one frame. Much of a frame here is the game saving as notes are credited, which does
// not depend on the piece count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "collection/SimpleTrashController.h"
#include "collection/TrashHolder.h"
#include "engine/EngineComponents.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "recycling/Convertor.h"
#include "recycling/GetSpotController.h"
#include "recycling/MoneySpotController.h"
#include "recycling/SimpleRecycleController.h"
#include "recycling/StackSystem.h"
#include "recycling/TruckController.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "upgrades/ContainersArray.h"
#include "upgrades/UpdateSystem.h"

namespace {

using namespace scoop;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesTimed = 60;

Node* AddTemplate(Engine& engine, std::unique_ptr<Node> root) {
    Node* raw = root.get();
    engine.Templates().Add(raw->name, std::move(root));
    return raw;
}

void BuildLevel(Engine& engine, int lyingPieces) {
    auto built = std::make_unique<Scene>("Loop", 0);
    Scene* s = built.get();
    Node* gameNode = s->CreateNode("Game");
    auto* game = gameNode->AddComponent<GameController>();
    // Only the controller's state and money operations are needed, not its start sequence.
    game->SetEnabled(false);
    auto* upgrades = gameNode->AddComponent<UpdateSystem>();
    upgrades->SetEnabled(false);
    game->updSystem = upgrades;

    Node* garbage = s->CreateNode("Garbage");
    game->garbageParent = garbage;
    for (int i = 0; i < lyingPieces; ++i) {
        Node* piece = s->CreateNode("Trash", garbage);
        piece->tag = "Garbage";
        piece->SetPosition(Vec3{static_cast<float>(i % 20) * 4.0f - 40.0f, 0.0f, static_cast<float>(i / 20) * 4.0f + 20.0f});
        piece->AddComponent<SimpleTrashController>();
        piece->AddComponent<SphereCollider>();
    }

    Node* truck = s->CreateNode("Truck");
    truck->tag = "Player";
    game->Player = truck;
    truck->AddComponent<BoxCollider>()->size = Vec3{2.0f};
    truck->AddComponent<TruckController>();
    Node* model = s->CreateNode("Container", truck);
    Node* slots = s->CreateNode("Slots", model);
    auto* holder = model->AddComponent<TrashHolder>();
    holder->SetEnabled(false);
    holder->_parent = slots;
    for (int i = 0; i < 41; ++i) {
        Node* slot = s->CreateNode("Slot", slots);
        slot->SetLocalPosition(Vec3{static_cast<float>(i % 4) * 0.3f, 2.0f, static_cast<float>(i / 4) * 0.3f});
        if (i < 40) {
            Node* piece = s->CreateNode("Held", slot);
            piece->tag = "Garbage";
            piece->AddComponent<SimpleTrashController>()->collected = true;
            piece->AddComponent<SphereCollider>()->SetEnabled(false);
        }
    }
    upgrades->TruckIdContainers.resize(1);
    upgrades->TruckIdContainers[0].containersArray = {model};

    auto clip = std::make_shared<AnimationClip>("ItemRecycle", 0.5f);
    clip->AddEvent(0.2f, "Convert").AddEvent(0.5f, "MoveToStack");
    clip->Finish();
    auto controller = std::make_shared<AnimatorController>("ItemContainer");
    controller->AddState("ItemRecycle", clip);
    std::string error;
    controller->Finish(error);
    AnimationLibrary::AddController(controller);
    auto container = std::make_unique<Node>("ItemContainer");
    container->AddComponent<Animator>()->controller = "ItemContainer";
    container->AddComponent<Convertor>()->money = AddTemplate(engine, std::make_unique<Node>("RidingNote"));
    Node* containerTemplate = AddTemplate(engine, std::move(container));

    // The recycler around the truck, the money spot within reach of it.
    Node* recycler = s->CreateNode("Recycler");
    recycler->tag = "Recycle";
    auto* volume = recycler->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vec3{6.0f};
    Node* intake = s->CreateNode("Intake");
    intake->SetPosition(Vec3{0.0f, 4.0f, 8.0f});
    recycler->AddComponent<SimpleRecycleController>()->startPosition = intake;
    Node* spot = s->CreateNode("MoneySpot");
    spot->SetPosition(Vec3{4.0f, 0.0f, 0.0f});
    Node* icon = s->CreateNode("MoneyImage");
    icon->SetPosition(Vec3{4.0f, 15.0f, -5.0f});
    spot->AddComponent<MoneySpotController>()->MoneyIcon = icon;
    Node* startPoint = s->CreateNode("StPoint");
    startPoint->SetPosition(Vec3{6.0f, 3.0f, 8.0f});
    auto* stack = intake->AddComponent<StackSystem>();
    stack->parent = spot;
    stack->money = AddTemplate(engine, std::make_unique<Node>("Note"));
    stack->StPoint = startPoint;
    auto* intakeSpot = intake->AddComponent<GetSpotController>();
    intakeSpot->startPosition = intake;
    intakeSpot->itemContainer = containerTemplate;
    intakeSpot->ss = stack;

    engine.AdoptScene(std::move(built));
    GameController::instance = game;
    for (int i = 0; i < 40; ++i) stack->AddMoney();
}

void RecyclingLoopFrame(benchmark::State& state) {
    RegisterEngineComponents();
    RegisterGameComponents();
    Debug::SetEchoToStderr(false);
    const int sink = Debug::AddSink([](std::string_view) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "scoop-loop-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    Paths::SetPersistentDataPath(dir);

    for (auto _ : state) {
        Time::Reset();
        AnimationLibrary::Clear();
        Engine engine(Engine::Options{dir});
        BuildLevel(engine, static_cast<int>(state.range(0)));
        const auto begin = std::chrono::steady_clock::now();
        for (int f = 0; f < kFramesTimed; ++f) engine.Step(kFrame);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / kFramesTimed);
        // What the timed second did, so a broken set-up shows instead of a fast empty frame.
        Scene* scene = engine.ActiveScene();
        int held = 0;
        Node* slots = scene->Find("Truck/Container/Slots");
        for (int i = 0; i < slots->ChildCount(); ++i) held += slots->GetChild(i)->ChildCount();
        state.counters["piecesSent"] = 40 - held;
        state.counters["notesLeft"] = scene->Find("MoneySpot")->ChildCount();
        state.counters["money"] = GameController::instance ? GameController::instance->money : -1;
        GameController::instance = nullptr;
    }
    Debug::RemoveSink(sink);
    Paths::ResetPersistentDataPath();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(RecyclingLoopFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000);

}  // namespace
