/*
 * Switches one hint node off from a per-frame check of the current truck id, and never switches it
 * on.
 */
#include "tutorial/SecondGameHint.h"

#include "engine/scene/Node.h"
#include "state/GameController.h"

namespace scoop {

void SecondGameHint::Update() {
    const GameController* gc = GameController::instance.Get();
    Node* hint = Hint1.Get();
    if (gc && gc->CurrentTruckID == 1 && hint && hint->ActiveSelf()) hint->SetActive(false);
}

}  // namespace scoop
