#include "levels/SceneTransition.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiElements.h"

namespace scoop {

void SceneTransition::Start() {
    instance = this;
    _animator = GetComponent<Animator>();
    if (shouldPlayOpeningAnimation && _animator) _animator->SetTrigger("EndScene");
}

void SceneTransition::Update() {
    if (!loadingSceneOperation) return;
    // A load that failed never activates: lift the curtain again instead of covering the game.
    if (loadingSceneOperation->failed) {
        loadingSceneOperation.reset();
        Reopen();
        return;
    }
    if (UiText* label = LoadingPercentage.Get()) label->text = PercentText(loadingSceneOperation->progress);
}

void SceneTransition::SwitchToScene(int sceneBuildIndex) {
    SceneTransition* overlay = instance.Get();
    // Without an overlay the switch still happens, only unanimated.
    if (!overlay) {
        Debug::Log("SceneTransition: no overlay in this scene; switching to scene " +
                   std::to_string(sceneBuildIndex) + " at once");
        SceneManager::LoadScene(sceneBuildIndex);
        return;
    }
    Cover(SceneManager::LoadSceneAsync(sceneBuildIndex));
}

void SceneTransition::Cover(std::shared_ptr<AsyncSceneLoad> load) {
    SceneTransition* overlay = instance.Get();
    // Uncovered, the load switches by itself once it is done.
    if (!overlay || !load) return;
    if (Animator* a = overlay->_animator.Get()) a->SetTrigger("StartScene");
    load->allowSceneActivation = false;
    overlay->loadingSceneOperation = std::move(load);
}

void SceneTransition::OnAnimationOver() {
    if (!loadingSceneOperation) {
        // The closing animation ended with nothing to switch to: open the overlay again.
        Debug::Log("SceneTransition: the closing animation ended with no scene loading");
        Reopen();
        return;
    }
    shouldPlayOpeningAnimation = true;
    loadingSceneOperation->allowSceneActivation = true;
}

std::string SceneTransition::PercentText(float progress) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const float percent = progress * 100.0f;
    return std::to_string(static_cast<long long>(std::nearbyint(percent))) + "%";
}

void SceneTransition::Reopen() {
    if (Animator* a = _animator.Get()) a->SetTrigger("EndScene");
}

}  // namespace scoop
