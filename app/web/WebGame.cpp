// The game in the browser: the same windowed game (SDL2 over WebGL2, OpenAL over Web Audio),
// stepped from the browser's frame callback, with the save in IndexedDB. The page
// (web/index.html) mounts the storage, puts the content every scene shares in /content, passes
// the query (?level=N, ?seed=N, and ?bot=1 in the test build) as arguments and reads
// window.scoop.status(). A level's own files come when the game first asks for them
// (WebSceneFiles): the first scene opens once its files are there, and a level chosen later
// loads behind the loading overlay.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AudioDevice.h"
#include "app/FramePacer.h"
#include "app/RenderScale.h"
#include "app/SaveSyncPolicy.h"
#include "app/WindowedGame.h"
#include "app/web/WebBridge.h"
#include "app/web/WebGame.h"
#include "app/web/WebPlatform.h"
#include "app/web/WebSceneFiles.h"
#include "engine/EngineComponents.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/ReplayExport.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBounds.h"
#include "feedback/LaunchScreen.h"
#include "levels/GameStart.h"
#include "levels/SceneTransition.h"
#include "replay/Recorder.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"

namespace {

using namespace scoop;

struct WebOptions {
    std::optional<int> level;
    bool bot = false;
    bool steady = false;  // every frame 1/60 s of game (the benchmark's)
    uint64_t seed = 1;
};

// The scene's pixel budget on a phone: two pixels a point and about two megapixels; the
// HUD and its text keep all three pixels a point.
constexpr RenderScale::Budget kSceneBudget{2.0f, 2.0e6};
// The game's recording in memory covers the last half hour of play (a couple of megabytes).
constexpr double kRecordedSeconds = 30.0 * 60.0;

struct WebApp {
    Engine engine{{Paths::ContentPath()}};
    WindowedGame game{engine};
    std::unique_ptr<Recorder> recorder;  // made before the game opens, gone before it closes
    MakeWebBot makeBot = nullptr;  // the test build's; none in the shipped game
    std::unique_ptr<WebBot> bot;
    bool withBot = false;
    bool audioOpen = false;
    int firstScene = -1;  // until its files have arrived and it is open
    int64_t frames = 0;
    int64_t savesSynced = 0;
    double lastFrameMs = 0.0;
    double frameMsSum = 0.0;  // time inside Frame, for status()
    // The browser's frame callback comes at the display's rate (120 Hz on some phones); the
    // game steps at its own target, evenly.
    FramePacer pacer;
    RenderScale scale;
    SaveSyncPolicy saveSync;
    int64_t storageSyncs = 0;  // syncs asked of the page
    int cssWidth = 0;
    int cssHeight = 0;
    // The last frames' durations (ms), handed to the benchmark by scoop_take_frame_times.
    std::vector<float> frameTimes;
    // A level chosen through scoop_choose_level: asked for at the next frame, as a tap on the
    // world map is; openMs runs from that frame's start to the end of the new level's first.
    int chooseLevel = -1;
    double chooseStartMs = -1.0;
    const Scene* chooseFrom = nullptr;
    double lastOpenMs = -1.0;
    bool waitingForTurn = false;
    bool pausedByTurn = false;
};

WebApp* app = nullptr;  // lives as long as the page: the main loop never returns

// Written in IndexedDB only when synced; a reload or a closed tab keeps what was synced.
void SyncStorage() {
    app->saveSync.Synced(emscripten_get_now());
    ++app->storageSyncs;
    scoop_web_sync_storage();
}

// After each frame's saves: at once what must not be lost, money coming in now and then.
void SyncSaves(double now) {
    if (SaveSystem::WriteCount() != app->savesSynced) {
        app->savesSynced = SaveSystem::WriteCount();
        // The controller's record is what it last saved; without one, what changed is not known.
        const GameController* gc = GameController::instance.Get();
        app->saveSync.Written(gc ? std::optional<GameData>(gc->gameData) : std::nullopt);
    }
    if (app->saveSync.Due(now)) SyncStorage();
}

bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

bool ParseArguments(int argc, char** argv, bool botLinked, WebOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        if (arg == "--bot" && !botLinked) {
            error = "--bot: this game has no player bot; it is in the test build (scoop-bot) only";
            return false;
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--steady") {
            o.steady = true;
        } else if ((arg == "--level" || arg == "--seed") && i + 1 < argc && ParseInt(argv[i + 1], value) &&
                   value >= 0) {
            if (arg == "--level") o.level = static_cast<int>(value);
            if (arg == "--seed") o.seed = static_cast<uint64_t>(value);
            ++i;
        } else {
            error = "unknown or bad argument " + arg;
            return false;
        }
    }
    return true;
}

// The canvas follows the page's portrait frame (the whole viewport on a phone held upright),
// drawn at the device pixel ratio (SDL's high-DPI window), with the frame's covered edges.
void FollowCanvasSize() {
    int cw = 0, ch = 0;
    scoop_web_viewport_size(&cw, &ch);
    ScreenInsets in;
    scoop_web_safe_area(&in.top, &in.right, &in.bottom, &in.left);
    if (!(in == app->game.SafeArea())) app->game.SetSafeArea(in);
    if (cw <= 0 || ch <= 0 || (cw == app->cssWidth && ch == app->cssHeight)) return;
    app->cssWidth = cw;
    app->cssHeight = ch;
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), cw, ch);
}

// While the page asks to turn the phone the game waits, and goes on once it is upright again
// (unless the player had paused it).
void FollowOrientation() {
    const bool turn = scoop_web_turn_needed() != 0;
    if (turn == app->waitingForTurn) return;
    app->waitingForTurn = turn;
    if (turn) {
        app->pausedByTurn = !app->game.Paused();
        app->game.SetPaused(true);
    } else if (app->pausedByTurn) {
        app->pausedByTurn = false;
        app->game.SetPaused(false);
    }
}

// Tells the page what the first scene's load found in the stored save: the game plays on.
void NoteSaveState() {
    if (!SaveSystem::ProgressNotKept().empty()) {
        scoop_web_note(
            "Your saved game could not be read just now, so this game will not be saved. Reload the page "
            "to try again.",
            0);
    } else if (!SaveSystem::KeptAside().empty()) {
        scoop_web_note("Your saved game was damaged. It has been kept aside, and a new game has started.",
                       12);
    }
}

// Opens the first scene once its files are on hand; until then the page's loading screen shows.
bool FirstSceneOpen() {
    if (app->firstScene < 0) return true;
    WebSceneFiles files;
    if (!files.Request(app->firstScene).onHand) return false;
    std::string error;
    if (!app->engine.LoadSceneNow(app->firstScene, error)) {
        std::fprintf(stderr, "scoop: %s\n", error.c_str());
        emscripten_cancel_main_loop();
        return false;
    }
    app->firstScene = -1;
    if (app->withBot) app->bot = app->makeBot(app->game);
    NoteSaveState();
    app->savesSynced = SaveSystem::WriteCount();
    return true;
}

void Frame() {
    if (!FirstSceneOpen()) return;
    const double now = emscripten_get_now();
    const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    if (!app->pacer.ShouldRun(now, rate)) return;
    // The scale steps on how evenly frames come: long intervals mean the GPU (or the page) is
    // behind.
    if (app->lastFrameMs > 0.0 && app->scale.Observe(now - app->lastFrameMs, FramePacer::Period(rate))) {
        app->game.SetSceneScaleFactor(app->scale.Factor());
    }
    app->lastFrameMs = now;
    FollowCanvasSize();
    FollowOrientation();
    if (app->chooseLevel >= 0) {
        if (GameController* gc = GameController::instance.Get()) {
            app->chooseStartMs = now;
            app->chooseFrom = app->engine.ActiveScene();
            gc->LoadLevel(app->chooseLevel);
        }
        app->chooseLevel = -1;
    }
    app->game.Frame();
    app->game.Present();
    const double end = emscripten_get_now();
    app->frameMsSum += end - now;
    if (app->frameTimes.size() < 100000) app->frameTimes.push_back(static_cast<float>(end - now));
    if (app->chooseStartMs >= 0.0 && app->engine.ActiveScene() != app->chooseFrom) {
        app->lastOpenMs = end - app->chooseStartMs;
        app->chooseStartMs = -1.0;
    }
    ++app->frames;
    if (app->frames == 1) scoop_web_first_frame();
    // The audio device once the sounds have come, after the first frame: Web Audio stays
    // silent until the player first touches the page anyway, and creating it is a good part of
    // the start on a slow phone. Clips asked for before are asked for again.
    if (!app->audioOpen && app->frames >= 2 && scoop_web_sounds_ready() != 0) {
        app->audioOpen = true;
        Audio::ResetClips();
        AudioDevice::Open();
        if (app->game.InBackground()) Audio::Backend().SetMuted(true);
    }
    SyncSaves(end);
}

// The browser may take the WebGL context back (a GPU reset, too many contexts, a test); the
// game goes on without drawing and makes its GL objects again once the context is restored.
EM_BOOL OnContextLost(int, const void*, void*) {
    if (app) app->game.GlContextLost();
    return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    std::string error;
    if (app && !app->game.GlContextRestored(error)) std::fprintf(stderr, "scoop: the restored GL context: %s\n", error.c_str());
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!app) return EM_FALSE;
    if (e->hidden) {
        app->game.EnterBackground();
    } else {
        app->game.EnterForeground();
    }
    return EM_FALSE;
}

// The whole content's hash, which the page has from its build: the content folder here holds
// only the packs that have arrived, which a replay must not be named after.
std::optional<uint64_t> ContentHashOfBuild() {
    char text[32] = {};
    scoop_web_content_hash(text, static_cast<int>(sizeof text));
    char* end = nullptr;
    const unsigned long long hash = std::strtoull(text, &end, 16);
    if (text[0] == '\0' || !end || *end != '\0') return std::nullopt;
    return static_cast<uint64_t>(hash);
}

// The settings' "SAVE REPLAY": the recording so far, as a file the browser downloads.
void SaveReplay() {
    if (!app->recorder) return;
    const std::vector<uint8_t> bytes = ReplayFile::Encode(app->recorder->Snapshot());
    scoop_web_save_file(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

extern "C" {

// The headless summary's fields for the page's tests, as JSON.
EMSCRIPTEN_KEEPALIVE const char* scoop_status_json() {
    static std::string text;
    nlohmann::json s = nlohmann::json::object();
    if (app) {
        const GameController* gc = GameController::instance.Get();
        const Scene* scene = app->engine.ActiveScene();
        s["scene"] = scene ? scene->BuildIndex() : -1;
        s["money"] = gc ? gc->money : 0;
        s["stars"] = gc ? gc->countofStars : 0;
        s["progress"] = gc ? static_cast<double>(gc->currentProgress) : 0.0;
        s["frames"] = app->frames;
        s["savesWritten"] = SaveSystem::WriteCount();
        s["paused"] = app->game.Paused();
        s["muted"] = Audio::Backend().IsMuted();
        // What reaches Web Audio: the context's state, the loops playing and the clips last
        // started on the other voices.
        static const char* const kAudioStates[] = {"none", "suspended", "running", "closed"};
        const int state = scoop_web_audio_state();
        s["audioContext"] = kAudioStates[state >= 0 && state <= 3 ? state : 0];
        nlohmann::json voices = nlohmann::json::array(), loops = nlohmann::json::array();
        if (const auto* al = dynamic_cast<const OpenAlAudioBackend*>(&Audio::Backend())) {
            s["voices"] = al->Voices().size();
            for (const auto& v : al->Voices()) {
                if (v.looping && v.playing) loops.push_back(v.clipName);
                if (!v.looping && !v.clipName.empty()) voices.push_back(v.clipName);
            }
        }
        s["sounds"] = voices;
        s["loops"] = loops;
        s["screen"] = {Screen::width, Screen::height};
        s["meanFrameMs"] = app->frames > 0 ? app->frameMsSum / static_cast<double>(app->frames) : 0.0;
        s["lastOpenMs"] = app->lastOpenMs;
        s["renderScale"] = app->game.SceneScale();
        s["sceneSize"] = {app->game.SceneSize().x, app->game.SceneSize().y};
        s["scaleStep"] = app->scale.Step();
        s["glContextLost"] = app->game.GlContextIsLost();
        s["storageSyncs"] = app->storageSyncs;
        if (gc) {
            const GameData& d = gc->gameData;
            s["record"] = {{"money", d.money}, {"maxReachedLvl", d.maxReachedLvl}, {"levelsStars", d.levelsStars},
                           {"upgrades", {d.speedLevel1, d.capacityLevel1, d.incomeLevel1, d.speedLevel2,
                                         d.capacityLevel2, d.incomeLevel2}},
                           {"remainingMoney", d.remainingMoney}, {"isClawBuyed", d.isClawBuyed},
                           {"isTutorialPasses", d.isTutorialPasses}, {"CurrentTruckID", d.CurrentTruckID}};
        }
        const ScreenInsets& in = app->game.SafeArea();
        s["safeArea"] = {{"top", in.top}, {"right", in.right}, {"bottom", in.bottom}, {"left", in.left}};
        // The HUD in CSS pixels from the canvas's top left corner (the page adds the frame's place).
        Vec2 lo(0.0f), hi(0.0f);
        if (scene && app->cssWidth > 0 && UiBounds::Visible(*scene, lo, hi)) {
            const float perPoint = static_cast<float>(Screen::width) / static_cast<float>(app->cssWidth);
            s["hud"] = {{"x", lo.x / perPoint},
                        {"y", (static_cast<float>(Screen::height) - hi.y) / perPoint},
                        {"width", (hi.x - lo.x) / perPoint},
                        {"height", (hi.y - lo.y) / perPoint}};
        }
        const LaunchScreen* title = scene ? scene->FindComponent<LaunchScreen>() : nullptr;
        s["title"] = title != nullptr && title->IsActiveAndEnabled();
        if (gc) {
            if (const Node* truck = gc->Player.Get()) {
                const Vec3 p = truck->Position();
                s["truck"] = {p.x, p.y, p.z};
            }
        }
        if (app->bot) app->bot->AddStatus(s);
    }
    text = s.dump();
    return text.c_str();
}

// The durations of the frames since the last call, in ms, as JSON; for the benchmark.
EMSCRIPTEN_KEEPALIVE const char* scoop_take_frame_times() {
    static std::string text;
    text = app ? nlohmann::json(app->frameTimes).dump() : "[]";
    if (app) app->frameTimes.clear();
    return text.c_str();
}

// Chooses a level as a tap on the world map does, at the next frame; for the benchmark.
EMSCRIPTEN_KEEPALIVE void scoop_choose_level(int index) {
    if (app && index >= 0 && index < SceneManager::SceneCount()) app->chooseLevel = index;
}

// The settings' "SAVE REPLAY", for the page's tests.
EMSCRIPTEN_KEEPALIVE void scoop_save_replay() {
    if (app) ReplayExport::Request();
}

// What a hidden page does (pause, mute, write the save to storage), for the page's tests.
EMSCRIPTEN_KEEPALIVE void scoop_background() {
    if (app) app->game.EnterBackground();
}

}  // extern "C"

namespace scoop {

int RunWebGame(int argc, char** argv, MakeWebBot makeBot) {
    WebOptions options;
    std::string error;
    if (!ParseArguments(argc, argv, makeBot != nullptr, options, error)) {
        std::fprintf(stderr, "scoop: %s\n", error.c_str());
        return 2;
    }
    // The page mounted IndexedDB here and loaded what it holds before main.
    Paths::SetPersistentDataPath("/persistent");
    Paths::SetContentPath("/content");
    RegisterEngineComponents();
    RegisterGameComponents();
    Random::InitState(options.seed);

    app = new WebApp();
    app->makeBot = makeBot;
    app->frameTimes.reserve(100000);
    // Recorded from the storage as loaded, so a replay starts from the same save.
    app->recorder = std::make_unique<Recorder>(Recorder::Options{{}, Paths::ContentPath(), options.seed,
                                                                 options.level, !options.level, true, "",
                                                                 kRecordedSeconds, true, ContentHashOfBuild()});
    if (!app->recorder->Begin(error)) {
        std::fprintf(stderr, "scoop: no recording of this game: %s\n", error.c_str());
        app->recorder.reset();
    }
    WindowedGame::Options o;
    o.recorder = app->recorder.get();
    int w = 0, h = 0;
    scoop_web_viewport_size(&w, &h);
    o.window.width = w > 0 ? w : 390;
    o.window.height = h > 0 ? h : 844;
    // Multisampling at three device pixels per point is mostly cost on a phone.
    o.window.msaaSamples = 0;
    o.limitFrameRate = false;
    o.fixedFrameTime = options.steady;
    o.sceneBudget = kSceneBudget;
    o.openAudio = false;  // once the sounds have come
    o.makeVibrator = [] { return std::unique_ptr<AndroidBridge>(std::make_unique<WebBridge>()); };
    if (!app->game.Open(o, error)) {
        std::fprintf(stderr, "scoop: %s\n", error.c_str());
        return 1;
    }
    app->game.onBackground = [] { SyncStorage(); };
    // The title screen greets a player who opens the game; a link to a level goes straight in.
    LaunchScreen::pending = !options.level;
    if (!GameStart::PrepareFirstScene(app->engine, options.level, app->firstScene, error)) {
        std::fprintf(stderr, "scoop: %s\n", error.c_str());
        return 1;
    }
    app->withBot = options.bot;
    app->engine.SetSceneFiles(std::make_unique<WebSceneFiles>());
    // A level chosen on the map whose files are still on their way loads behind the overlay.
    app->engine.onSceneArriving = [](const std::shared_ptr<AsyncSceneLoad>& load) { SceneTransition::Cover(load); };
    ReplayExport::SetHandler(SaveReplay);
    // Browsers start Web Audio suspended until the player touches the page.
    scoop_web_resume_audio_on_input();
    app->savesSynced = SaveSystem::WriteCount();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

}  // namespace scoop
