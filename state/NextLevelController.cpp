/*
 * Checks the live controller's progress each frame and switches the container on; once it is
 * active, Update returns early and never hides it again.
 */
#include "state/NextLevelController.h"

#include "engine/scene/Node.h"
#include "state/GameController.h"

namespace scoop {

void NextLevelController::Start() {
    if (NextLevelContainer) NextLevelContainer->SetActive(false);
}

void NextLevelController::Update() {
    GameController* game = GameController::instance.Get();
    if (!NextLevelContainer || !game || NextLevelContainer->ActiveSelf()) return;
    if (game->currentProgress >= 0.8f) NextLevelContainer->SetActive(true);
}

}  // namespace scoop
