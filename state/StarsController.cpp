#include "state/StarsController.h"

#include "engine/scene/Node.h"
#include "state/GameController.h"

namespace scoop {

void StarsController::Update() {
    GameController* game = GameController::instance.Get();
    if (!child || !game || child->ActiveSelf()) return;
    // Single precision, as the HUD shows it: 0.65 of the level reads as 65.0 here.
    if (game->currentProgress * 100.0f >= static_cast<float>(desiredProggres)) child->SetActive(true);
}

}  // namespace scoop
