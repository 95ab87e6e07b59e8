#pragma once

#include <memory>

namespace scoop {

class Scene;

// Progress of an asynchronous scene load: progress rises to 0.9 while the scene is built
// and reaches 1 when it is switched to, which waits for allowSceneActivation.
struct AsyncSceneLoad {
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
    int sceneIndex = -1;
};

// What SceneManager asks of the running game; the Engine is one, set as the host while it runs
// (the scene layer cannot name the engine that sits above it).
class SceneHost {
public:
    virtual Scene* ActiveScene() const = 0;
    virtual void RequestScene(int index) = 0;
    virtual std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int index) = 0;
    virtual int SceneCount() const = 0;

protected:
    ~SceneHost() = default;
};

// The game's view of scene loading; backed by the running Engine.
class SceneManager {
public:
    // The Engine sets itself while it runs; nullptr when none does.
    static void SetHost(SceneHost* host);

    static Scene* ActiveScene();
    // Switches to the scene at the end of the current frame.
    static void LoadScene(int index);
    static std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int index);
    static int SceneCount();
    static int ActiveSceneIndex();
};

}  // namespace scoop
