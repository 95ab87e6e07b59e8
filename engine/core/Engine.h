#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/scene/SceneFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"

namespace scoop {

class Scene;

// The running game: the scene list, the active scene and the frame loop. One exists while
// the game runs (headless or windowed); SceneManager and Instantiate reach it.
class Engine final : public SceneHost {
public:
    struct Options {
        std::filesystem::path contentDir;  // holds scenes.json, templates/, sounds/
    };
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current; }

    // The ordered scene list from content/scenes.json: {"scenes": ["scenes/a.json", ...]}.
    bool LoadSceneList(std::string& error);
    void SetSceneList(std::vector<std::filesystem::path> files) { sceneFiles = std::move(files); }
    int SceneCount() const override { return static_cast<int>(sceneFiles.size()); }

    // Loads and starts a scene at once (start-up, tests). The old scene is unloaded first.
    bool LoadSceneNow(int index, std::string& error);
    // Takes an already built scene (tests build scenes in code) and starts it.
    Scene* AdoptScene(std::unique_ptr<Scene> scene);
    // Switches at the end of the current frame.
    void RequestScene(int index) override;
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int index) override;
    // Scenes whose files arrive after the start (the browser's levels). A scene is built only
    // once its files are on hand: an asynchronous load waits for them, its progress following
    // their arrival, and a requested switch to such a scene becomes an asynchronous load.
    void SetSceneFiles(std::unique_ptr<SceneFiles> source) { files = std::move(source); }

    Scene* ActiveScene() const override { return scene.get(); }
    TemplateLibrary& Templates() { return templates; }
    const std::filesystem::path& ContentDir() const { return options.contentDir; }

    // One frame: input, fixed steps (FixedUpdate, then triggers), starts and Update, routines,
    // animation, LateUpdate, then destruction and a requested scene switch.
    void Step(float frameTime);
    void QueuePointer(PointerInput e) { pointerQueue.push_back(e); }

    // Called after every scene switch (the app resets its renderer caches, tests observe).
    std::function<void(Scene&)> onSceneStarted;
    // Called when a requested switch waits for its scene's files (the app covers the wait).
    std::function<void(const std::shared_ptr<AsyncSceneLoad>&)> onSceneArriving;
    // Between two scenes: the old one is gone and the new one built, not yet woken (a
    // recording can start over from here).
    std::function<void(Scene&)> onSceneActivating;
    // Sees the pointer input of every frame as the frame takes it, before anything runs (a
    // recording keeps it).
    std::function<void(const std::vector<PointerInput>&)> onStepInput;
    // The last scene load error (a bad file stops that load; the game stays where it was).
    const std::string& LastError() const { return lastError; }

    static constexpr float kMaxFrameTime = 0.1f;
    // The longest frame at the finest step a scene may ask for (0.001 s): 100 steps.
    static constexpr int kMaxFixedStepsPerFrame = 100;
    // The part of an asynchronous load's progress that the arrival of its files covers.
    static constexpr float kArrivalShare = 0.8f;

private:
    std::unique_ptr<Scene> BuildScene(int index, std::string& error);
    void SwitchTo(std::unique_ptr<Scene> next);
    void AdvanceAsync();
    bool FilesOnHand(int index, SceneFiles::Arrival& arrival);
    void FailAsync(const std::string& error);
    void ApplyPendingSwitch();

    static inline Engine* current = nullptr;
    Options options;
    TemplateLibrary templates;
    std::vector<std::filesystem::path> sceneFiles;
    std::unique_ptr<Scene> scene;
    double accumulator = 0.0;
    int pendingIndex = -1;
    struct AsyncJob {
        std::shared_ptr<AsyncSceneLoad> status;
        std::unique_ptr<Scene> built;
        int stage = 0;
    };
    std::unique_ptr<AsyncJob> async;
    std::unique_ptr<SceneFiles> files;
    std::vector<PointerInput> pointerQueue;
    std::vector<PointerInput> pointerBatch;
    std::string lastError;
};

}  // namespace scoop
