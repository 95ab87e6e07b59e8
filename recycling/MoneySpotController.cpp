/*
 * Waits until the player is within 5 units of the spot, then empties it note by note in a
 * coroutine. canStart is false from the start of a run until no children remain, which keeps
 * Update from starting another meanwhile.
 */
#include "recycling/MoneySpotController.h"

#include "engine/scene/Node.h"
#include "sdk/PublisherSdk.h"
#include "state/GameController.h"
#include "upgrades/SpecialMoneyController.h"

namespace scoop {

void MoneySpotController::Update() {
    GameController* game = GameController::instance.Get();
    if (!game || !game->Player) return;
    Node* spot = GetNode();
    if (glm::distance(game->Player->Position(), spot->Position()) > 5.0f) return;
    if (spot->ChildCount() == 0) return;
    cm = spot->ChildCount();
    if (!canStart) return;
    game->PlayMoneySound();
    if (game->maxReachedLvl >= 1) PublisherSdk::Instance().ShowInterstitial({}, -1, false);
    StartRoutine(DropMoney());
}

Routine MoneySpotController::DropMoney() {
    canStart = false;
    // Distance is not looked at again: a started run empties the spot, notes that arrive
    // meanwhile included.
    while (GetNode()->ChildCount() > 0) {
        co_await WaitSeconds{0.005f};
        Node* spot = GetNode();
        // The spot may have been emptied during the wait, and the index below would then be -1.
        if (spot->ChildCount() == 0) break;
        Node* note = spot->GetChild(spot->ChildCount() - 1);
        auto* flight = note->AddComponent<SpecialMoneyController>();
        flight->_target = MoneyIcon;
        // Detaching lowers the child count; without it the loop would keep picking the same note.
        note->SetParent(nullptr, true);
    }
    canStart = true;
}

}  // namespace scoop
