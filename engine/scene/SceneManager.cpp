/*
 * Forwards static scene calls to one shared host pointer. The pointer is not owned here, so it
 * must be reset with SetHost(nullptr) before the host dies.
 */
#include "engine/scene/SceneManager.h"

#include "engine/scene/Scene.h"

namespace scoop {
namespace {
SceneHost* currentHost = nullptr;
}

void SceneManager::SetHost(SceneHost* host) { currentHost = host; }

Scene* SceneManager::ActiveScene() { return currentHost ? currentHost->ActiveScene() : nullptr; }

void SceneManager::LoadScene(int index) {
    if (currentHost) currentHost->RequestScene(index);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(int index) {
    if (!currentHost) {
        auto failed = std::make_shared<AsyncSceneLoad>();
        // Both flags are set, so a caller that waits on isDone stops at once and then sees the
        // failure.
        failed->failed = failed->isDone = true;
        return failed;
    }
    return currentHost->LoadSceneAsync(index);
}

int SceneManager::SceneCount() { return currentHost ? currentHost->SceneCount() : 0; }

int SceneManager::ActiveSceneIndex() {
    Scene* s = ActiveScene();
    return s ? s->BuildIndex() : -1;
}

}  // namespace scoop
