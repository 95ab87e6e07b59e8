/*
 * Counts steps, simulated time, started scenes and save writes over a run, and reports them as
 * JSON together with the game's current state. Begin hooks into the engine's scene start and End
 * gives the earlier hook back, so the engine must still exist when End or the destructor runs on
 * an active tally.
 */
#include "replay/RunTally.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tutorial/TutorialState.h"

namespace scoop {
namespace {

// Three decimals: 1.23456 becomes 1234.56, rounds to 1235 and gives 1.235.
double Rounded(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

}  // namespace

RunTally::~RunTally() {
    End();
}

void RunTally::Begin(Engine& e) {
    // Puts the earlier hook back first, or a second Begin would chain this tally's hook to itself.
    End();
    engine = &e;
    frames = 0;
    simulatedSeconds = 0.0;
    levelsPlayed = 0;
    savesAtBegin = SaveSystem::WriteCount();
    previousSceneStarted = e.onSceneStarted;
    e.onSceneStarted = [this](Scene& scene) {
        ++levelsPlayed;
        if (previousSceneStarted) previousSceneStarted(scene);
    };
}

void RunTally::Stepped(float frameTime) {
    ++frames;
    simulatedSeconds += frameTime;
}

RunTally::Counts RunTally::GetCounts() const {
    return {frames, simulatedSeconds, levelsPlayed, SaveSystem::WriteCount() - savesAtBegin};
}

// Saves are counted from a base, so the base is moved instead. With 2 writes so far and 7 to
// resume from, it becomes 2 - 7, and the next difference gives 7.
void RunTally::Resume(const Counts& c) {
    frames = c.frames;
    simulatedSeconds = c.simulatedSeconds;
    levelsPlayed = c.levelsPlayed;
    savesAtBegin = SaveSystem::WriteCount() - c.savesWritten;
}

void RunTally::End() {
    // A second End finds no engine and leaves the hook alone, so the destructor may follow an
    // explicit call.
    if (engine) engine->onSceneStarted = std::move(previousSceneStarted);
    previousSceneStarted = nullptr;
    engine = nullptr;
}

nlohmann::json RunTally::Summary() const {
    // Without a controller or a scene the fields get fixed fallbacks, so the keys stay the same
    // and summaries can be compared.
    const GameController* gc = GameController::instance.Get();
    const Scene* scene = SceneManager::ActiveScene();
    return nlohmann::json{
        {"simulatedSeconds", Rounded(simulatedSeconds)},
        {"frames", frames},
        {"scene", scene ? scene->BuildIndex() : -1},
        {"levelsPlayed", levelsPlayed},
        {"money", gc ? gc->money : 0},
        {"stars", gc ? gc->countofStars : 0},
        {"progress", gc ? Rounded(static_cast<double>(gc->currentProgress)) : 0.0},
        {"tutorial", TutorialState::Describe(scene, gc)},
        {"truck", gc ? gc->CurrentTruckID : 0},
        {"clawBought", gc ? gc->isClawBuyed : false},
        {"clawRemaining", gc ? gc->clawRemaininPrice : 0},
        {"savesWritten", SaveSystem::WriteCount() - savesAtBegin},
    };
}

}  // namespace scoop
