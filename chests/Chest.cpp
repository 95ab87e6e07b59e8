/*
 * Prepares a chest's amount in a delayed routine, then on the player's touch passes it to the
 * parent's ChestController, which shows the offer and later credits the money.
 */
#include "chests/Chest.h"

#include <string>

#include "chests/ChestController.h"
#include "chests/RewardAmounts.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "state/GameController.h"

namespace scoop {

void Chest::Start() {
    StartRoutine(CalculateReward());
}

void Chest::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    GameController* gc = GameController::instance.Get();
    if (gc) gc->PlayChestSound();
    Node* group = GetNode()->Parent();
    // Without a parent or controller nothing is offered, yet the chest is still used up below.
    if (ChestController* controller = group ? group->GetComponent<ChestController>() : nullptr) {
        controller->ShowReward(reward);
    }
    // The offer survives this, since ShowReward has copied the amount into tReward.
    GetNode()->SetActive(false);
}

Routine Chest::CalculateReward() {
    co_await WaitSeconds{2.0f};
    const int r = Random::Range(4, 10);
    // Read now: the controller may have gone with its scene, and then the chest with it.
    GameController* gc = GameController::instance.Get();
    // Leaves `reward` at its scene value.
    if (!gc) co_return;
    reward = RewardAmounts::ChestReward(r, gc->maxReachedLvl);
    Debug::Log(std::to_string(reward));
}

}  // namespace scoop
