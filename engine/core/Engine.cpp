/*
 * Runs the game frame by frame and decides when one scene replaces another. A switch goes through
 * SwitchTo, either at once from LoadSceneNow and AdoptScene, or at the end of a Step, where
 * ApplyPendingSwitch takes a finished asynchronous load or a requested index. AdvanceAsync moves
 * an asynchronous load on by at most one stage a frame. Step does nothing until a scene is active.
 * The clock and the key state are static, so constructing an Engine resets them for the whole
 * program.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiSystem.h"

namespace scoop {

// Members are initialised in declaration order, so options already holds the moved-in value when
// templates reads contentDir from it.
Engine::Engine(Options o) : options(std::move(o)), templates(options.contentDir / "templates") {
    current = this;
    SceneManager::SetHost(this);
    AnimationLibrary::SetRunningContentDir(options.contentDir);
    Time::Reset();
    Input::Reset();
    RoutineScheduler::SetClock(0.0, 0);
}

Engine::~Engine() {
    scene.reset();
    async.reset();
    templates.Clear();
    // Another Engine may have become current since; its hooks must survive this one's destruction.
    if (current == this) {
        current = nullptr;
        SceneManager::SetHost(nullptr);
        AnimationLibrary::SetRunningContentDir({});
    }
}

bool Engine::LoadSceneList(std::string& error) {
    nlohmann::json doc;
    const auto file = options.contentDir / "scenes.json";
    if (!SceneLoader::ReadJson(file, doc, error)) return false;
    auto list = doc.find("scenes");
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        error = file.string() + ": scenes: expected {\"scenes\": [paths]}";
        return false;
    }
    // A file that is missing or has the wrong shape returns before this, so the previous list
    // survives it.
    sceneFiles.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        if (!entry.is_string()) {
            error = file.string() + ": scenes[" + std::to_string(i) + "]: expected a path";
            return false;
        }
        sceneFiles.push_back(options.contentDir / entry.get<std::string>());
    }
    return true;
}

std::unique_ptr<Scene> Engine::BuildScene(int index, std::string& error) {
    if (index < 0 || index >= SceneCount()) {
        error = "scene index " + std::to_string(index) + " is not in the scene list (" + std::to_string(SceneCount()) +
                " scenes)";
        return nullptr;
    }
    if (SceneFiles::Arrival arrival; !FilesOnHand(index, arrival)) {
        error = "scene " + std::to_string(index) + ": its files have not arrived" +
                (arrival.failed ? ": " + arrival.error : std::string());
        return nullptr;
    }
    SceneLoader loader(templates);
    return loader.LoadFile(sceneFiles[static_cast<size_t>(index)], index, error);
}

bool Engine::FilesOnHand(int index, SceneFiles::Arrival& arrival) {
    // Without a file source nothing has to be waited for. An index outside the list also passes,
    // so that a load with a bad index goes on to BuildScene and gets its error there.
    if (!files || index < 0 || index >= SceneCount()) {
        arrival.onHand = true;
        return true;
    }
    arrival = files->Request(index);
    return arrival.onHand;
}

bool Engine::LoadSceneNow(int index, std::string& error) {
    // Builds before switching, so a scene that fails to load leaves the running one untouched.
    auto next = BuildScene(index, error);
    if (!next) {
        lastError = error;
        return false;
    }
    SwitchTo(std::move(next));
    return true;
}

Scene* Engine::AdoptScene(std::unique_ptr<Scene> next) {
    SwitchTo(std::move(next));
    return scene.get();
}

void Engine::SwitchTo(std::unique_ptr<Scene> next) {
    // The old scene goes first: its static instances read empty before the new ones wake.
    scene.reset();
    scene = std::move(next);
    // Time left over from the old scene must not run fixed steps in the new one.
    accumulator = 0.0;
    Time::fixedDeltaTime = scene->FixedTimeStep();
    scene->GetSystem<UiSystem>();
    if (onSceneActivating) onSceneActivating(*scene);
    scene->Activate();
    if (onSceneStarted) onSceneStarted(*scene);
}

void Engine::RequestScene(int index) { pendingIndex = index; }

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(int index) {
    auto status = std::make_shared<AsyncSceneLoad>();
    status->sceneIndex = index;
    // Replaces a load still in progress, along with any scene it has built. The status is shared,
    // so a caller can keep polling it after the job is gone.
    async = std::make_unique<AsyncJob>();
    async->status = status;
    return status;
}

// Stage 0 waits for the files, stage 1 builds, and stage 2 holds the built scene until
// ApplyPendingSwitch takes it.
void Engine::AdvanceAsync() {
    if (!async) return;
    AsyncJob& job = *async;
    // Building takes a frame of its own so that a loading screen shows progress first.
    if (job.stage == 0) {
        if (SceneFiles::Arrival arrival; !FilesOnHand(job.status->sceneIndex, arrival)) {
            if (arrival.failed) {
                FailAsync("scene " + std::to_string(job.status->sceneIndex) +
                          ": its files could not be fetched: " + arrival.error);
                return;
            }
            // Half of the files arrived gives 0.8 * 0.5 = 0.4.
            job.status->progress = kArrivalShare * std::clamp(arrival.share, 0.0f, 1.0f);
            return;
        }
        // The maximum keeps progress from falling back to 0.1 after a wait for files has already
        // raised it further.
        job.status->progress = std::max(job.status->progress, 0.1f);
        job.stage = 1;
        return;
    }
    if (job.stage == 1) {
        std::string error;
        job.built = BuildScene(job.status->sceneIndex, error);
        if (!job.built) {
            FailAsync(error);
            return;
        }
        job.status->progress = 0.9f;
        job.stage = 2;
    }
}

void Engine::FailAsync(const std::string& error) {
    lastError = error;
    Debug::Log("Scene load failed: " + error);
    async->status->failed = true;
    async->status->isDone = true;
    // Comes last, because the status above is reached through the job. Code polling isDone sees
    // the load end, with failed telling it from a success.
    async.reset();
}

void Engine::ApplyPendingSwitch() {
    if (async && async->stage == 2 && async->status->allowSceneActivation) {
        // Taken out of the member first, so a load that the new scene starts while waking gets a
        // job of its own and is not lost when this function ends.
        auto job = std::move(async);
        job->status->progress = 1.0f;
        job->status->isDone = true;
        // The finished load wins over a switch requested in the same frame. Clearing before
        // SwitchTo keeps a request that the new scene makes while waking.
        pendingIndex = -1;
        SwitchTo(std::move(job->built));
        return;
    }
    if (pendingIndex >= 0) {
        const int index = pendingIndex;
        // Cleared before loading for the same reason: the scene being started may request another
        // one.
        pendingIndex = -1;
        if (SceneFiles::Arrival arrival; !FilesOnHand(index, arrival)) {
            // Switches as soon as the files have arrived and the scene is built.
            auto load = LoadSceneAsync(index);
            if (onSceneArriving) onSceneArriving(load);
            return;
        }
        std::string error;
        if (!LoadSceneNow(index, error)) Debug::Log("Scene load failed: " + error);
    }
}

void Engine::Step(float frameTime) {
    if (!scene) return;
    // A frame of 0.25 s counts as 0.1 s, so after a long stall game time falls behind real time
    // instead of jumping.
    frameTime = std::clamp(frameTime, 0.0f, kMaxFrameTime);
    Time::deltaTime = frameTime;
    Time::sinceStart += frameTime;
    Time::frameCount += 1;
    RoutineScheduler::SetClock(Time::sinceStart, Time::frameCount);

    // 1. Platform input: pointer events go to UI elements.
    pointerBatch.swap(pointerQueue);
    // Events queued while this batch is being handled land here and wait for the next frame, so
    // the batch does not change under its readers.
    pointerQueue.clear();
    if (onStepInput) onStepInput(pointerBatch);
    if (!pointerBatch.empty()) scene->GetSystem<UiSystem>().Dispatch(*scene, pointerBatch);
    pointerBatch.clear();

    // 2. Fixed steps.
    const float fixedStep = scene->FixedTimeStep();
    Time::fixedDeltaTime = fixedStep;
    accumulator += frameTime;
    // A small tolerance so a frame of exactly n steps is not short by rounding. A step that is
    // not positive never runs; past kMaxFixedStepsPerFrame the rest of the time is dropped, so a
    // slow frame cannot make the next one slower still.
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; another such
    // frame then has 0.06 and runs three.
    while (fixedStep > 0.0f && accumulator + 1e-9 >= fixedStep) {
        if (steps == kMaxFixedStepsPerFrame) {
            accumulator = 0.0;
            break;
        }
        Time::inFixedStep = true;
        scene->FixedUpdate(fixedStep);
        Time::inFixedStep = false;
        accumulator -= fixedStep;
        ++steps;
    }
    // The tolerance can let the last step take slightly more than was there, leaving a tiny
    // negative rest. The negated comparison also catches a step that is not a number.
    if (accumulator < 0.0 || !(fixedStep > 0.0f)) accumulator = 0.0;

    // 3. Pending starts, then every Update.
    scene->Update(frameTime);
    // 4. Timed routines.
    RoutineScheduler::Resume(Time::sinceStart, Time::frameCount);
    // 5. Animation.
    scene->Animate(frameTime);
    // 6. LateUpdate.
    scene->LateUpdate();
    // 7. End of frame: destruction, then a requested scene switch.
    scene->FlushDestroyed();
    // Runs after all updates, so they see the same key presses, and before the switch, so a new
    // scene does not wake to the old scene's presses. Held keys stay held.
    Input::EndFrame();
    // Advancing first lets a scene built in this frame also become active in it.
    AdvanceAsync();
    ApplyPendingSwitch();
}


}  // namespace scoop
