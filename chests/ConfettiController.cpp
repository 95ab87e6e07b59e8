#include "chests/ConfettiController.h"

#include "engine/scene/Node.h"
#include "state/GameController.h"

namespace scoop {

void ConfettiController::Start() {
    Confetti = GetNode()->ChildCount() > 0 ? GetNode()->GetChild(0) : nullptr;
}

void ConfettiController::Update() {
    Node* confetti = Confetti.Get();
    GameController* gc = GameController::instance.Get();
    if (!confetti || !gc || confetti->ActiveSelf()) return;
    // Single precision, unlike the free reward: one piece of ten left already counts here.
    if (gc->currentProgress >= 0.9f) confetti->SetActive(true);
}

}  // namespace scoop
