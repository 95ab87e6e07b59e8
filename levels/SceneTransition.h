#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;
class UiText;
struct AsyncSceneLoad;

// The loading overlay: switches to another scene behind a closing animation ("StartScene"),
// counts the load's percentage, and plays the opening animation ("EndScene") in every scene
// after a completed animated switch.
class SceneTransition : public Behaviour {
public:
    Ref<UiText> LoadingPercentage;  // set per scene
    static inline Ref<SceneTransition> instance;
    // False when the program starts; outlives the scenes.
    static inline bool shouldPlayOpeningAnimation = false;
    Ref<Animator> _animator;  // taken at start
    std::shared_ptr<AsyncSceneLoad> loadingSceneOperation;

    void Start() override;
    void Update() override;

    static void SwitchToScene(int sceneBuildIndex);
    // Covers a load already under way the way SwitchToScene covers its own (the browser's
    // levels, whose files are still arriving when the map chooses them).
    static void Cover(std::shared_ptr<AsyncSceneLoad> load);
    // Called by the overlay's closing animation when it has ended.
    void OnAnimationOver();

    // The label's text for a load progress: percent rounded half to even, then "%".
    static std::string PercentText(float progress);

private:
    void Reopen();
};

}  // namespace scoop
