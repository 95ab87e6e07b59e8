/*
 * Keeps the map's choice and loads it later. ResetIndex has to run before NextLevel, which loads
 * whatever index was stored last. A refused choice clears checker but leaves the earlier
 * globalIndex in place, so the two must be read together.
 */
#include "levels/MapCallback.h"

#include "driving/PlayerController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "state/GameController.h"

namespace scoop {

void MapCallback::Awake() { instance = this; }

void MapCallback::Start() { _animator = GetComponent<Animator>(); }

void MapCallback::ResetIndex(int index) {
    const GameController* gc = GameController::instance.Get();
    if (!gc) return;
    // An index that names no scene is refused like a locked one, so it can never be loaded.
    if (gc->maxReachedLvl < index || index < 0 || index >= SceneManager::SceneCount()) {
        checker = false;
        return;
    }
    globalIndex = index;
    checker = true;
}

void MapCallback::NextLevel() {
    GameController* gc = GameController::instance.Get();
    // The limit is tested again because globalIndex starts at 0 and outlives a refused choice.
    // With maxReachedLvl 3, index 3 passes and 4 does not.
    if (!gc || gc->maxReachedLvl < globalIndex) return;
    gc->LoadLevel(globalIndex);
}

void MapCallback::DisableMove() { SetCanMove(false); }

void MapCallback::EnableMove() { SetCanMove(true); }

void MapCallback::SetCanMove(bool canMove) {
    const GameController* gc = GameController::instance.Get();
    Node* truck = gc ? gc->Player.Get() : nullptr;
    if (PlayerController* pc = truck ? truck->GetComponent<PlayerController>() : nullptr) pc->canMove = canMove;
}

}  // namespace scoop
