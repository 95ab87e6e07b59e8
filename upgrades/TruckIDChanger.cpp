/*
 * Keeps a parked display truck in step with the truck in use. Start and a tagged entry both lead
 * to ChangeParts, which plays "Out" when this zone's truck is current; otherwise it hides all
 * parts, plays "IN", reloads the save and shows one model per part kind. OnTriggerEnter calls
 * ChangeTruckId first because ChangeParts compares CurrentTruckID with _id.
 */
#include "upgrades/TruckIDChanger.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

namespace {

void ShowModel(const std::vector<Ref<Node>>& models, int level) {
    if (models.empty()) return;
    int index = UpdateSystem::PartIndex(level, static_cast<int>(models.size()));
    // A negative index falls back to the first model, the one for level 0.
    if (index < 0) index = 0;
    if (Node* model = models[static_cast<size_t>(index)].Get()) model->SetActive(true);
}

void HideAll(const std::vector<Ref<Node>>& models) {
    for (const Ref<Node>& model : models) {
        if (model) model->SetActive(false);
    }
}

}  // namespace

void TruckIDChanger::Start() { ChangeParts(); }

void TruckIDChanger::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->CurrentTruckID == _id) return;
    gc->ChangeTruckId(_id);
    ChangeParts();
}

void TruckIDChanger::ChangeParts() {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    auto* animator = GetComponent<Animator>();
    if (gc->CurrentTruckID == _id) {
        // The player drives this truck: no display model parked here.
        if (animator) animator->Play("Out");
        return;
    }
    // ShowModel only switches models on, so without this a part from an earlier level would stay
    // visible beside the new one.
    Reset();
    if (animator) animator->Play("IN");
    gameData = SaveSystem::Load();
    // An id other than 0 or 1 leaves the three levels as they were, 0 by default.
    if (_id == 0) {
        speedLevel = gameData.speedLevel1;
        capacityLevel = gameData.capacityLevel1;
        incomeLevel = gameData.incomeLevel1;
    } else if (_id == 1) {
        speedLevel = gameData.speedLevel2;
        capacityLevel = gameData.capacityLevel2;
        incomeLevel = gameData.incomeLevel2;
    }
    ShowModel(wheels, speedLevel);
    ShowModel(cabin, incomeLevel);
    ShowModel(container, capacityLevel);
}

void TruckIDChanger::Reset() {
    HideAll(wheels);
    HideAll(container);
    HideAll(cabin);
}

// Child 0 shows while the claw truck is unbought and child 1 once it is bought.
void TruckIDChanger::ClawBuyCheker() {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    isClawBuyed = gc->isClawBuyed;
    Node* node = GetNode();
    Node* first = node->GetChild(0);
    Node* second = node->GetChild(1);
    if (first) first->SetActive(!isClawBuyed);
    if (second) second->SetActive(isClawBuyed);
}

}  // namespace scoop
