/*
 * Runs the game's frame loop without a window and reports the outcome as JSON. Start swaps in the
 * process-wide SDK, audio backend and vibration bridge, builds the engine, opens a scene and hooks
 * the bot and recorder into the runner. Run then drives the frames: input is decided before a
 * frame, and counting, tracing and stop checks come after it. Summary gathers its numbers from the
 * live game, the bot and the counters kept here. The destructor puts back the SDK and audio
 * backend that Start replaced, so Start has to come before Run.
 */
#include "bot/HeadlessGame.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "bot/PlayTrace.h"
#include "bot/PlayerBot.h"
#include "driving/CameraFollow.h"
#include "engine/EngineComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/ReplayExport.h"
#include "engine/runtime/HeadlessRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "levels/GameStart.h"
#include "replay/Recorder.h"
#include "sdk/HeadlessSdkHost.h"
#include "sdk/OfflineSdk.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/PlayMomentReader.h"
#include "state/SaveSystem.h"
#include "tutorial/TutorialState.h"
#include "upgrades/UpdateSpotContainer.h"

namespace scoop {
namespace {

// Keeps three decimals for the report: 16.66667 becomes 16.667.
double Rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

HeadlessGame::HeadlessGame(Options o) : options(std::move(o)) {}

HeadlessGame::~HeadlessGame() {
    // A recording left open would hold on to the engine.
    if (options.recorder) options.recorder->End();
    // The runner's hook uses the bot and the trace, and the bot holds a reference to the engine,
    // so the engine goes last of these.
    runner.reset();
    trace.reset();
    bot.reset();
    engine.reset();
    // Still false if Start was never called; restoring then would install the empty previous
    // pointers.
    if (replaced) {
        PublisherSdk::SetInstance(std::move(previousSdk));
        Audio::SetBackend(std::move(previousAudio));
        VibrationManager::SetBridge(nullptr);
    }
}

bool HeadlessGame::Start(std::string& error) {
    RegisterEngineComponents();
    RegisterGameComponents();
    Random::InitState(options.seed);
    // The SDK keeps its files in the data directory, which is fixed by now.
    auto screens = std::make_unique<HeadlessSdkHost>();
    // Kept as a raw pointer before ownership moves on: a recorder may wrap the host, and the
    // interstitial count is read from this inner one.
    sdkHost = screens.get();
    std::unique_ptr<SdkHost> host = std::move(screens);
    if (options.recorder) host = options.recorder->WrapSdkHost(std::move(host));
    auto sdk = std::make_unique<OfflineSdk>(std::move(host));
    OfflineSdk* offline = sdk.get();
    previousSdk = PublisherSdk::SetInstance(std::move(sdk));
    previousAudio = Audio::SetBackend(std::make_unique<NullAudioBackend>());
    // A stand-in vibrator that takes the calls, as a phone's would.
    VibrationManager::SetBridge(std::make_unique<RecordingBridge>());
    // Set before the steps that can fail, so the destructor restores the globals even when Start
    // returns false.
    replaced = true;
    // The write counter is not reset per run, so Summary reports the difference from this value.
    savesAtStart = SaveSystem::WriteCount();

    engine = std::make_unique<Engine>(Engine::Options{options.contentDir});
    moments = std::make_unique<PlayMomentReader>(*engine);
    offline->SetMomentSource([this] { return moments->Read(); });
    // Hooked up before the first scene opens, so that one counts too.
    engine->onSceneStarted = [this](Scene&) { ++levelsPlayed; };
    if (options.recorder) options.recorder->Attach(*engine);
    if (!GameStart::OpenFirstScene(*engine, options.level, error)) return false;

    if (!options.tracePath.empty()) {
        trace = std::make_unique<PlayTrace>(options.tracePath, options.traceEvery);
        if (!trace->Ok()) {
            error = "cannot write the trace file " + options.tracePath;
            return false;
        }
    }
    runner = std::make_unique<HeadlessRunner>(*engine);
    if (options.bot) {
        bot = std::make_unique<PlayerBot>(*engine);
        if (options.jitter) bot->SetJitter(options.jitter);
        // Seconds to frames at 60 a second: 2.5 becomes frame 150.
        bot->PlanSettingsVisit(std::llround(options.botSettingsAt * 60.0));
    }
    // The level count is noted before the frame runs, so that CountInterstitials can tell whether
    // a scene started during it. The SDK's clock is simulated time, not wall time.
    runner->beforeFrame = [this] {
        if (options.recorder) options.recorder->FrameStart(runner->FrameTime());
        levelsAtFrameStart = levelsPlayed;
        PublisherSdk::Instance().Tick(SimulatedSeconds());
        if (bot) bot->BeforeFrame();
    };
    return true;
}

// Needs a successful Start, since the runner exists only then. Also returns true when
// `untilCleared` ended the run, and false when the frames ran out.
bool HeadlessGame::Run(int64_t frames, const std::function<bool()>& stop) {
    bool stopped = false;
    runner->Run(frames, [&] {
        if (bot) bot->AfterFrame();
        CountInterstitials();
        if (trace) trace->AfterFrame(SimulatedSeconds());
        ReplayExport::RunRequested();
        stopped = (stop && stop()) || (options.untilCleared && GameCleared());
        return stopped;
    });
    if (trace) trace->Finish(SimulatedSeconds());
    return stopped;
}

bool HeadlessGame::GameCleared() const {
    const GameController* gc = GameController::instance.Get();
    if (!gc || !engine) return false;
    const int scenes = engine->SceneCount();
    if (gc->maxReachedLvl < scenes) return false;
    const Scene* scene = gc->GetNode()->GetScene();
    const int current = scene ? scene->BuildIndex() : -1;
    for (int i = 0; i < scenes && i < static_cast<int>(gc->gameData.levelsStars.size()); ++i) {
        // The open level's stars are read live, the others from the game data. With three scenes,
        // saved stars {2, 3, 0}, scene 2 open and two stars in it, the game counts as cleared.
        const int stars = i == current ? gc->countofStars : gc->gameData.levelsStars[static_cast<size_t>(i)];
        if (stars < 2) return false;
    }
    return true;
}

void HeadlessGame::CountInterstitials() {
    const GameController* gc = GameController::instance.Get();
    const Node* truck = gc ? gc->Player.Get() : nullptr;
    const Vec3 at = truck ? truck->Position() : Vec3(0.0f);
    // Stopped means less than 0.01 of movement on both axes since the last call. The first frame
    // with a truck never counts, as there is no earlier position to compare.
    const bool stood = truckWasAt && std::abs(at.x - truckX) < 0.01f && std::abs(at.z - truckZ) < 0.01f;
    truckWasAt = truck != nullptr;
    truckX = at.x;
    truckZ = at.z;
    const int shown = sdkHost->ShownCount(SdkScreen::Interstitial);
    // Catches up when several came up in one frame: going from 2 to 4 adds both to the same place.
    for (; interstitialsSeen < shown; ++interstitialsSeen) {
        const Scene* scene = engine->ActiveScene();
        const auto* area = scene ? scene->FindComponent<UpdateSpotContainer>() : nullptr;
        // The game's own word for being in the area: its view for the upgrade panel is on.
        const bool inArea = area && area->camera && area->camera->move;
        // Tested first, so a level change wins over standing in the upgrade area.
        if (levelsPlayed != levelsAtFrameStart) {
            ++interstitials.levelEnd;
        } else if (inArea && stood) {
            ++interstitials.upgradeArea;
        } else {
            ++interstitials.elsewhere;
        }
    }
}

double HeadlessGame::SimulatedSeconds() const { return runner ? runner->GetStats().simulatedSeconds : 0.0; }

// Every source may be absent, so this also works before Start, with zeros and scene -1.
nlohmann::json HeadlessGame::Summary() const {
    const GameController* gc = GameController::instance.Get();
    const Scene* scene = engine ? engine->ActiveScene() : nullptr;
    const HeadlessRunner::Stats stats = runner ? runner->GetStats() : HeadlessRunner::Stats{};
    const PlayerBot::Stats played = bot ? bot->GetStats() : PlayerBot::Stats{};
    const ChestPlay::Stats chestsPlayed = bot ? bot->GetChestStats() : ChestPlay::Stats{};
    const std::string notKept = SaveSystem::ProgressNotKept();
    nlohmann::json summary{
        {"simulatedSeconds", Rounded(stats.simulatedSeconds)},
        {"frames", stats.frames},
        {"scene", scene ? scene->BuildIndex() : -1},
        {"levelsPlayed", levelsPlayed},
        {"money", gc ? gc->money : 0},
        {"stars", gc ? gc->countofStars : 0},
        {"progress", gc ? Rounded(static_cast<double>(gc->currentProgress)) : 0.0},
        {"piecesCollected", played.piecesCollected},
        {"notesCredited", played.notesCredited},
        {"upgradesBought", played.upgradesBought},
        {"tutorial", TutorialState::Describe(scene, gc)},
        {"truck", gc ? gc->CurrentTruckID : 0},
        {"clawBought", gc ? gc->isClawBuyed : false},
        {"clawRemaining", gc ? gc->clawRemaininPrice : 0},
        {"piecesByClaw", played.piecesByClaw},
        {"chestsSeen", chestsPlayed.chestsSeen},
        {"chestsOpened", chestsPlayed.chestsOpened},
        {"chestRewards", chestsPlayed.chestRewards},
        {"chestMoney", chestsPlayed.chestMoney},
        {"freeRewards", chestsPlayed.freeRewards},
        {"freeMoney", chestsPlayed.freeMoney},
        {"interstitials",
         {{"upgradeArea", interstitials.upgradeArea},
          {"levelEnd", interstitials.levelEnd},
          {"elsewhere", interstitials.elsewhere}}},
        {"savesWritten", SaveSystem::WriteCount() - savesAtStart},
        // False when nothing played reaches the save file in this run, with the reason.
        {"progressKept", notKept.empty()},
        {"meanFrameMs", Rounded(stats.meanMs)},
        {"worstFrameMs", Rounded(stats.worstMs)},
    };
    // The key is present only when there is a reason to give.
    if (!notKept.empty()) summary["saveProblem"] = notKept;
    return summary;
}

}  // namespace scoop
