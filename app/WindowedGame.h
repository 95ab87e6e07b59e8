#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameLimiter.h"
#include "app/InputRouter.h"
#include "app/RenderScale.h"
#include "app/SceneRenderer.h"
#include "app/SceneTarget.h"
#include "app/SdlWindow.h"
#include "app/UiBatch.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "state/PlayMomentReader.h"

namespace scoop {

class AppSdkHost;
class AndroidBridge;
class BridgeHaptics;
class Engine;
class Node;
class Recorder;
class Replayer;
class Scene;

// The game a person plays: the engine's frame loop in a window. Each frame reads the
// platform's events, steps the game unless it is paused, draws the scene, its UI and the
// overlays (the SDK's screens, "Paused", the stats), then shows it at the target rate.
class WindowedGame {
public:
    struct Options {
        SdlWindow::Options window;
        // Step with 1 / targetFrameRate instead of the measured time (reproducible runs).
        bool fixedFrameTime = false;
        bool limitFrameRate = true;
        bool openAudio = true;
        // Installs the offline SDK with this app's screens as PublisherSdk::Instance().
        bool installSdk = true;
        // Installs the platform's vibrator bridge for VibrationManager and the platform's
        // Haptics through another one; both are taken out again with the game.
        bool installVibration = true;
        // Makes one vibrator bridge; unset means the desktop's (SDL rumble).
        std::function<std::unique_ptr<AndroidBridge>()> makeVibrator;
        bool showStats = false;
        // The 3D scene's pixel budget (the HUD always has the screen's resolution).
        RenderScale::Budget sceneBudget;
        // Records the game: begun and finished by the caller, who keeps it while the game lives.
        Recorder* recorder = nullptr;
        // Plays a recording instead of the platform's input and clock (the SDK's screens close
        // as recorded); Frame() returns false once it is played out. Kept by the caller.
        Replayer* replayer = nullptr;
        // The screen's covered edges in window points (SDL's event coordinates, CSS pixels in
        // the browser); scaled to drawable pixels for the UI each frame.
        ScreenInsets safeArea;
    };

    explicit WindowedGame(Engine& engine);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    bool Open(const Options& options, std::string& error);
    // Events, step, draw; false once the player closed the window.
    bool Frame();
    // Shows the drawn frame and waits for the next one.
    void Present();
    // Frames until closed (frames <= 0) or the count is reached; the last frame goes to
    // screenshotPath when one is given. The process's exit code.
    int Run(int64_t frames, const std::string& screenshotPath);

    // The frame drawn by the last Frame(), RGB rows top to bottom.
    std::vector<uint8_t> ReadPixels() const;
    bool Paused() const { return paused; }
    bool InBackground() const { return inBackground; }
    void SetPaused(bool p) { paused = p; }
    // Focus lost or gone to the background: pause, mute, then onBackground.
    void EnterBackground();
    void EnterForeground();

    // Runs when the app goes to the background; syncs the save file unless replaced.
    std::function<void()> onBackground;
    // Before each game step (a bot queues its pointer events here), and after it.
    std::function<void()> beforeStep;
    std::function<void()> afterStep;
    // At the start of every frame, stepped or not, before the platform's pointers are handed
    // out: what QueuePointer adds here reaches the SDK's screens as a real finger would.
    std::function<void()> beforeFrame;
    // A pointer event as the platform delivers one (window pixels, y up).
    void QueuePointer(const PointerInput& p) { pointers.push_back(p); }
    // The platform's insets changed (a phone turned, the browser's safe area), in window points.
    void SetSafeArea(const ScreenInsets& insets) { options.safeArea = insets; }
    const ScreenInsets& SafeArea() const { return options.safeArea; }

    // The scene's scale below its budget (RenderScale's steps, 1 by default).
    void SetSceneScaleFactor(float factor) { sceneFactor = factor; }
    // The scale the scene was last drawn at (its pixels over the screen's, along a side) and its size.
    float SceneScale() const { return sceneScale; }
    glm::ivec2 SceneSize() const { return sceneSize; }
    // The GL context was lost (the browser took it back) or is back: every GL object is made
    // again, from what the game holds, which the loss does not touch.
    void GlContextLost();
    bool GlContextRestored(std::string& error);
    bool GlContextIsLost() const { return glLost; }

    Engine& GetEngine() { return engine; }
    SdlWindow& Window() { return window; }
    SceneRenderer& Renderer() { return renderer; }
    AppSdkHost* SdkScreens() { return sdkHost; }
    glm::ivec2 DrawableSize() const { return window.DrawableSize(); }
    int LastDrawCalls() const { return drawCalls; }

private:
    // The level's frame-rate readout, which follows the stats switch.
    const Scene* fpsScene = nullptr;
    Ref<Node> fpsReadout;
    void HandleEvents();
    void DrawScene(Scene& scene, glm::ivec2 size, float dt);
    // The platform's pointers to the SDK's screens or the game, the SDK's tick, the game's step;
    // true when the game stepped.
    bool Advance(float frameTime);
    void DrawOverlays(float frameTime);
    bool InitGl(std::string& error);

    Engine& engine;
    Options options;
    SdlWindow window;
    SceneRenderer renderer;
    SceneTarget sceneTarget;
    UiBatch ui;
    float sceneFactor = 1.0f;
    float sceneScale = 1.0f;
    glm::ivec2 sceneSize{0};
    bool glLost = false;
    InputRouter input;
    FrameLimiter limiter;
    AppSdkHost* sdkHost = nullptr;  // owned by the installed SDK
    bool sdkInstalled = false;
    PlayMomentReader moments{engine};
    std::shared_ptr<BridgeHaptics> haptics;
    std::vector<PointerInput> pointers;
    bool open = false;
    bool quit = false;
    bool paused = false;
    bool inBackground = false;
    double clock = 0.0;  // seconds of play, the SDK's clock
    uint64_t lastTicks = 0;
    float smoothedFrameMs = 16.7f;
    // The screen the UI was last laid out for.
    glm::ivec2 laidOutSize{0};
    ScreenInsets laidOutInsets;
    int drawCalls = 0;
};

}  // namespace scoop
