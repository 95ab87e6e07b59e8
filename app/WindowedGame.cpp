/*
 * Runs the game in a window: Open makes the window and GL resources, then installs the SDK,
 * vibration and a recorder or replayer, and Frame does one turn of the loop. A turn reads events
 * into pointers, advances the engine from live input (Advance) or from a recording (PlayFrame),
 * then draws scene, UI and overlays. Present swaps afterwards, so the picture can be read between
 * the two. Three states are kept apart: paused stops the steps, inBackground guards the background
 * work from running twice, and glLost stops only the drawing.
 */
#include "app/WindowedGame.h"

#include <algorithm>
#include <cstdio>

#include "app/AppSdkHost.h"
#include "app/AudioDevice.h"
#include "app/BridgeHaptics.h"
#include "app/DesktopBridge.h"
#include "app/GlState.h"
#include "app/Screenshot.h"
#include "app/UiRenderer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Haptics.h"
#include "engine/core/ReplayExport.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "feedback/VibrationManager.h"
#include "replay/Recorder.h"
#include "replay/Replayer.h"
#include "sdk/OfflineSdk.h"
#include "state/SaveSystem.h"

namespace scoop {

WindowedGame::WindowedGame(Engine& e) : engine(e) {
    // A default that a caller may replace or empty; EnterBackground tests it before the call.
    onBackground = [] { SaveSystem::SyncToDisk(); };
}

WindowedGame::~WindowedGame() {
    // The installed SDK holds a moment source that captures this object, so it is taken out before
    // the members go. The flag keeps an instance set by someone else in place.
    if (sdkInstalled) PublisherSdk::SetInstance(nullptr);
    if (haptics) {
        Haptics::SetHandler(nullptr);
        VibrationManager::SetBridge(nullptr);
    }
}

bool WindowedGame::Open(const Options& o, std::string& error) {
    options = o;
    if (!window.Open(options.window, error)) return false;
    if (!InitGl(error)) return false;
    if (options.openAudio) AudioDevice::Open();
    if (options.installSdk) {
        std::unique_ptr<SdkHost> host;
        if (options.replayer) {
            // The recording closes the SDK's screens; the window shows none.
            host = options.replayer->MakeSdkHost();
        } else {
            // Ownership moves on to the SDK, perhaps through the recorder's wrapper, while sdkHost
            // keeps a plain pointer to the screens. In a replay it stays null, which is why its
            // uses test it first.
            auto screens = std::make_unique<AppSdkHost>();
            sdkHost = screens.get();
            host = std::move(screens);
            if (options.recorder) host = options.recorder->WrapSdkHost(std::move(host));
        }
        auto sdk = std::make_unique<OfflineSdk>(std::move(host));
        // The advert policy goes by the game's own time and state, never the wall clock.
        sdk->SetMomentSource([this] { return moments.Read(); });
        PublisherSdk::SetInstance(std::move(sdk));
        sdkInstalled = true;
    }
    if (options.installVibration) {
        std::function<std::unique_ptr<AndroidBridge>()> make = options.makeVibrator;
        if (!make) make = [] { return std::unique_ptr<AndroidBridge>(std::make_unique<DesktopBridge>()); };
        // make is called twice because the manager and BridgeHaptics each take a bridge of their
        // own.
        VibrationManager::SetBridge(make());
        haptics = std::make_shared<BridgeHaptics>(make());
        // The handler holds its own share of the BridgeHaptics, so the object lives as long as the
        // handler does.
        Haptics::SetHandler([h = haptics] { h->Vibrate(); });
    }
    // Particles and caches belong to one scene.
    engine.onSceneStarted = [this](Scene&) { renderer.Particles().Clear(); };
    if (options.recorder) options.recorder->Attach(engine);
    if (options.replayer) options.replayer->Attach(engine);
    // Taken last, so the first frame's measured time leaves out the setup above.
    lastTicks = SDL_GetPerformanceCounter();
    open = true;
    return true;
}

bool WindowedGame::InitGl(std::string& error) {
    // Stops at the first part that fails, leaving that part's message in error.
    return renderer.Init(error) && sceneTarget.Init(error) && ui.Init(error);
}

void WindowedGame::GlContextLost() {
    glLost = true;
    renderer.ContextLost();
    sceneTarget.ContextLost();
    ui.ContextLost();
}

bool WindowedGame::GlContextRestored(std::string& error) {
    // Without a loss this does nothing and succeeds. If InitGl fails, glLost stays set, so Frame
    // keeps skipping the drawing and a later call can try again.
    if (!glLost) return true;
    if (!InitGl(error)) return false;
    glLost = false;
    return true;
}

void WindowedGame::EnterBackground() {
    if (inBackground) return;
    inBackground = true;
    paused = true;
    Audio::Backend().SetMuted(true);
    Application::isFocused = false;
    input.ReleaseAll(pointers);
    if (options.recorder) options.recorder->Background(true);
    // A replay's game goes to the background only where the recording did.
    if (onBackground && !options.replayer) onBackground();
}

void WindowedGame::EnterForeground() {
    if (!inBackground) return;
    // paused is left as it is: the player comes back to the pause screen and resumes with a tap or
    // Esc.
    inBackground = false;
    Audio::Backend().SetMuted(false);
    Application::isFocused = true;
    if (options.recorder) options.recorder->Background(false);
}

void WindowedGame::HandleEvents() {
    const glm::ivec2 ws = window.WindowSize();
    const glm::ivec2 ds = window.DrawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Fresh for each event, so a toggle asked for by one event is not applied again by the
        // next.
        InputRouter::Actions actions;
        input.Handle(e, Vec2(ws), Vec2(ds), pointers, actions);
        if (actions.quit) quit = true;
        if (actions.toggleFullscreen) window.ToggleFullscreen();
        if (actions.toggleStats) options.showStats = !options.showStats;
        if (actions.togglePause && !(sdkHost && sdkHost->Showing())) paused = !paused;
        if (actions.background) EnterBackground();
        if (actions.foreground) EnterForeground();
    }
}

bool WindowedGame::Frame() {
    if (!open) return false;
    HandleEvents();
    if (quit) return false;
    if (beforeFrame) beforeFrame();
    const uint64_t ticks = SDL_GetPerformanceCounter();
    const double measured = static_cast<double>(ticks - lastTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks = ticks;
    const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    // With a fixed frame time the step comes from the target rate alone, 1/30 s at 30, however
    // long the frame really took. The readout below still follows the measured time, moving a
    // tenth of the way: from 16 ms, a frame of 26 ms gives 17.
    float frameTime = options.fixedFrameTime ? 1.0f / static_cast<float>(rate) : static_cast<float>(measured);
    smoothedFrameMs += (static_cast<float>(measured) * 1000.0f - smoothedFrameMs) * 0.1f;

    const glm::ivec2 size = window.DrawableSize();
    Screen::width = size.x;
    Screen::height = size.y;
    const glm::ivec2 points = window.WindowSize();
    // Insets come in window points and are needed in pixels: 400 points across 800 pixels gives 2,
    // so an inset of 20 becomes 40. A window of no size uses 1 and avoids dividing by zero.
    const Vec2 perPoint = points.x > 0 && points.y > 0 ? Vec2(size) / Vec2(points) : Vec2(1.0f);
    const ScreenInsets& in = options.safeArea;
    Screen::safeInsets = {in.top * perPoint.y, in.right * perPoint.x, in.bottom * perPoint.y, in.left * perPoint.x};
    if (sdkHost) sdkHost->SetScreenSize(Vec2(size));

    bool running = false;
    if (options.replayer) {
        // The recording is the input; Esc holds the replay where it is.
        pointers.clear();
        std::optional<float> stepped;
        // False from PlayFrame ends the loop. An empty stepped, from a held replay or a played
        // frame without a step, counts as not running.
        if (!paused && !options.replayer->PlayFrame(stepped)) return false;
        running = stepped.has_value();
        if (stepped) frameTime = *stepped;
    } else {
        if (options.recorder) options.recorder->FrameStart(frameTime);
        running = Advance(frameTime);
    }
    Scene* scene = engine.ActiveScene();
    // A paused game, or one behind the SDK's screen, still follows a resized window or changed
    // insets (a phone turned while paused); a running one is laid out by its step.
    if (scene && !running && (size != laidOutSize || !(Screen::safeInsets == laidOutInsets))) {
        scene->GetSystem<UiSystem>().Layout(*scene, UiSystem::Reach::Active);
    }
    // Stored on running frames too, so that pausing alone does not cause another layout.
    laidOutSize = size;
    laidOutInsets = Screen::safeInsets;
    // The level's own frame-rate readout follows the stats switch.
    // Looked up when the scene changes (or the last one's readout is gone).
    if (scene && (scene != fpsScene || !fpsReadout)) {
        fpsScene = scene;
        fpsReadout = Ref<Node>(scene->FindPath("HUD/FPS"));
    }
    if (Node* fps = fpsReadout.Get(); fps && fps->ActiveSelf() != options.showStats) fps->SetActive(options.showStats);
    // Without a context there is nothing to draw with; the game goes on and draws again
    // once the context is back.
    if (!glLost) {
        ui.ResetStats();
        if (scene) DrawScene(*scene, size, running ? frameTime : 0.0f);
        GlState::Viewport(size.x, size.y);
        ui.Begin(size.x, size.y);
        if (scene) UiRenderer::Draw(*scene, ui);
        DrawOverlays(frameTime);
        ui.End();
        // Added up after the overlays are drawn, so the stats line shows the count from the frame
        // drawn before.
        drawCalls = renderer.LastStats().drawCalls + ui.DrawCalls();
    }
    // Between frames, so a recording handed out ends on a whole one.
    ReplayExport::RunRequested();
    return true;
}

bool WindowedGame::Advance(float frameTime) {
    // Pointers go to the SDK's screen while one is up, resume a paused game, else to the game.
    const bool sdkShowing = sdkHost && sdkHost->Showing();
    for (const PointerInput& p : pointers) {
        if (sdkHost && sdkHost->HandlePointer(p)) continue;
        if (paused) {
            // Resumes on the release, and the release is kept from the game; resuming on the press
            // would send the game an Up without its Down. In the background a release does not
            // resume.
            if (p.kind == PointerInput::Kind::Up && !inBackground) paused = false;
            continue;
        }
        engine.QueuePointer(p);
    }
    pointers.clear();

    // Runs on while the game is paused, so the SDK is still ticked then.
    clock += frameTime;
    PublisherSdk::Instance().Tick(clock);
    // Tested before and after the pointers and the tick: a screen closed by this frame's tap still
    // holds the step back until the next frame, and one just opened stops it at once.
    const bool running = !paused && !sdkShowing && !(sdkHost && sdkHost->Showing());
    if (running) {
        if (beforeStep) beforeStep();
        engine.Step(frameTime);
        if (afterStep) afterStep();
    }
    return running;
}

void WindowedGame::DrawScene(Scene& scene, glm::ivec2 size, float dt) {
    const float budget = RenderScale::Within(options.sceneBudget, size, window.WindowSize());
    const glm::ivec2 scaled = RenderScale::SceneSize(size, budget * sceneFactor);
    // The picture keeps the room of the whole budget, so stepping below it costs no new one.
    if (scaled != size && sceneTarget.Bind(scaled, RenderScale::SceneSize(size, budget))) {
        renderer.Render(scene, scaled.x, scaled.y, dt);
        sceneTarget.DrawToScreen(size);
        sceneSize = scaled;
    } else {
        // Reached when the scene is drawn at full size or its target could not be bound; either
        // way it goes straight to framebuffer 0.
        GlState::BindFramebuffer(0);
        renderer.Render(scene, size.x, size.y, dt);
        sceneSize = size;
    }
    sceneScale = size.x > 0 ? static_cast<float>(sceneSize.x) / static_cast<float>(size.x) : 1.0f;
}

void WindowedGame::DrawOverlays(float) {
    const Vec2 size(window.DrawableSize());
    // One unit of a 1080 by 1920 layout, taken from the tighter side: 2160 by 1920 gives 1, not 2.
    const float u = std::min(size.x / 1080.0f, size.y / 1920.0f);
    if (sdkHost && sdkHost->Showing()) {
        sdkHost->Draw(ui);
    } else if (paused) {
        ui.Shape(Vec2(0.0f), size, Vec4(0.05f, 0.07f, 0.12f, 0.55f), 0.0f);
        ui.Text("Paused", {0.0f, size.y * 0.5f}, {size.x, size.y * 0.5f + 200.0f * u}, 130.0f * u, Vec4(1.0f),
                UiBatch::Align::Center);
        ui.Text("Tap or press Esc to play", {0.0f, size.y * 0.5f - 140.0f * u}, {size.x, size.y * 0.5f}, 50.0f * u,
                Vec4(0.85f, 0.88f, 0.95f, 1.0f), UiBatch::Align::Center);
    }
    if (options.replayer) {
        char line[96];
        std::snprintf(line, sizeof line, "REPLAY  frame %lld of %lld",
                      static_cast<long long>(options.replayer->FramesPlayed()),
                      static_cast<long long>(options.replayer->GetRecording().frameCount));
        ui.Shape({0.0f, 0.0f}, {size.x, 60.0f * u}, Vec4(0.0f, 0.0f, 0.0f, 0.45f), 0.0f);
        ui.Text(line, {0.0f, 0.0f}, {size.x, 60.0f * u}, 36.0f * u, Vec4(1.0f), UiBatch::Align::Center);
    }
    if (options.showStats) {
        const auto& s = renderer.LastStats();
        char line[128];
        std::snprintf(line, sizeof line, "%.1f ms  %d draws  %d objects  scene %.2fx", static_cast<double>(smoothedFrameMs),
                      drawCalls, s.instances, static_cast<double>(sceneScale));
        // Below a notch, right of a rounded corner.
        const Vec2 at(Screen::safeInsets.left, size.y - Screen::safeInsets.top);
        // With y up, the panel hangs down from the top inset: at 1080 by 1920 with an inset of 100
        // it spans 1756 to 1820.
        ui.Shape({at.x, at.y - 64.0f * u}, {at.x + 900.0f * u, at.y}, Vec4(0.0f, 0.0f, 0.0f, 0.45f), 0.0f);
        ui.Text(line, {at.x + 16.0f * u, at.y - 64.0f * u}, {at.x + 900.0f * u, at.y}, 36.0f * u, Vec4(1.0f),
                UiBatch::Align::Left);
    }
}

void WindowedGame::Present() {
    window.Swap();
    if (options.limitFrameRate) limiter.Wait(Application::targetFrameRate);
}

// Call it after Frame and before Present, since the back buffer's content is undefined once
// swapped.
std::vector<uint8_t> WindowedGame::ReadPixels() const {
    const glm::ivec2 size = window.DrawableSize();
    return Screenshot::ReadPixels(size.x, size.y);
}

// Zero or fewer frames runs until Frame returns false, and then no frame counts as the last, so no
// screenshot is written. A failed screenshot is what gives exit code 1.
int WindowedGame::Run(int64_t frames, const std::string& screenshotPath) {
    for (int64_t i = 0; frames <= 0 || i < frames; ++i) {
        if (!Frame()) return 0;
        if (!screenshotPath.empty() && i + 1 == frames) {
            const glm::ivec2 size = window.DrawableSize();
            std::string error;
            if (!Screenshot::WritePng(screenshotPath, size.x, size.y, error)) {
                std::fprintf(stderr, "scoop: %s\n", error.c_str());
                return 1;
            }
        }
        Present();
    }
    return 0;
}

}  // namespace scoop

