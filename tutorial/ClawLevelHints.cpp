#include "tutorial/ClawLevelHints.h"

#include "driving/PlayerController.h"
#include "engine/scene/Node.h"
#include "state/GameController.h"
#include "tutorial/CameraClawFollow.h"

namespace scoop {

void ClawLevelHints::Start() {
    currentTask = 0;
    // Past this level the hint never fires again, yet a player who comes back with the claw
    // truck bought must still find the switch zones here.
    GameController* gc = GameController::instance.Get();
    if (gc && gc->maxReachedLvl > 2) {
        if (Node* zones = truckChanges.Get()) zones->SetActive(true);
    }
}

void ClawLevelHints::Update() {
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->maxReachedLvl != 2 || currentTask != 0) return;
    if (PlayerController* pl = _pl.Get()) pl->canMove = false;
    currentTask = 3;
    if (Node* zones = truckChanges.Get()) zones->SetActive(true);
    if (CameraClawFollow* camera = cameraHintFollow.Get()) camera->SetEnabled(true);
}

}  // namespace scoop
