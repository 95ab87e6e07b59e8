#include "tutorial/GameHints.h"

#include "collection/TrashHolder.h"
#include "driving/PlayerController.h"
#include "engine/core/Debug.h"
#include "engine/scene/Node.h"
#include "state/GameController.h"
#include "tutorial/CameraHintFollow.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

namespace {

enum Missing : unsigned { kNoController = 1, kNoContainers = 2 };

void SetActive(const Ref<Node>& node, bool active) {
    if (Node* n = node.Get()) n->SetActive(active);
}

// The slot at `index` of a container model's slot parent; nullptr before the slots exist.
Node* SlotOf(const Node* model, int index) {
    const TrashHolder* holder = model ? model->GetComponent<TrashHolder>() : nullptr;
    const Node* slots = holder ? holder->_parent.Get() : nullptr;
    if (!slots || index >= slots->ChildCount()) return nullptr;
    return slots->GetChild(index);
}

}  // namespace

void GameHints::Start() {
    GameController* gc = GameController::instance.Get();
    if (!gc) {
        ReportOnce(kNoController, "no game controller");
        return;
    }
    if (gc->gameData.isTutorialPasses) {
        // The other parts keep what the scene gives them.
        SetEnabled(false);
        SetActive(FirstHint, false);
        SetActive(SecondHint, false);
        SetActive(ThirdHint, false);
        return;
    }
    currentTask = 0;
    SetActive(Recycler, false);
    SetActive(Main, false);
    SetActive(TruckChanges, false);
    SetActive(WorlMap, false);
}

// One frame runs the checks in task order, each reading the task the one before left: a task
// entered in this frame gets its own check in the same frame.
void GameHints::Update() {
    GameController* gc = GameController::instance.Get();
    if (!gc) {
        ReportOnce(kNoController, "no game controller");
        return;
    }
    if (currentTask == 0) Task0(*gc);
    if (currentTask == 1) Task1();
    if (currentTask == 2) {
        ShowHints(false, false);
        ProgressCheck(*gc);
    }
    if (currentTask == 3) {
        ShowHints(false, false);
        ProgressCheck(*gc);
    }
}

void GameHints::Task0(GameController& gc) {
    ShowHints(true, false);
    if (PlayerController* pl = _pl.Get()) pl->canMove = true;

    _parent = ContainerModel(gc);
    // The 11th slot taken: the player has got the hang of collecting.
    Node* slot = SlotOf(_parent.Get(), 10);
    if (slot && slot->ChildCount() > 0) {
        currentTask = 1;
        Reveal(Recycler);
    }
}

void GameHints::Task1() {
    ShowHints(false, true);
    // The model stored in task 0, even if the capacity level has changed since. A model with
    // no slots holds nothing, which counts as unloaded: the tutorial never waits on it.
    Node* slot = SlotOf(_parent.Get(), 0);
    if (!slot || slot->ChildCount() == 0) {
        currentTask = 2;
        Reveal(Main);
    }
}

void GameHints::ProgressCheck(GameController& gc) {
    if (static_cast<double>(gc.currentProgress) >= 0.65) Finish(gc);
}

void GameHints::Finish(GameController& gc) {
    currentTask = 4;
    Reveal(WorlMap);
    // Saved at once: leaving the level before the last flight ends keeps it passed.
    gc.isTutorialpasses = true;
    gc.UpdateData();
    SetEnabled(false);
}

void GameHints::Reveal(const Ref<Node>& part) {
    if (PlayerController* pl = _pl.Get()) pl->canMove = false;
    SetActive(part, true);
    if (CameraHintFollow* camera = cameraHintFollow.Get()) camera->SetEnabled(true);
}

void GameHints::ShowHints(bool first, bool second) {
    SetActive(FirstHint, first);
    SetActive(SecondHint, second);
    SetActive(ThirdHint, false);
}

Node* GameHints::ContainerModel(const GameController& gc) {
    const UpdateSystem* upd = gc.updSystem.Get();
    const int truck = gc.CurrentTruckID;
    if (!upd || truck < 0 || truck >= static_cast<int>(upd->TruckIdContainers.size()) ||
        upd->TruckIdContainers[static_cast<size_t>(truck)].containersArray.empty()) {
        ReportOnce(kNoContainers, "no container models for truck " + std::to_string(truck));
        return nullptr;
    }
    const auto& models = upd->TruckIdContainers[static_cast<size_t>(truck)].containersArray;
    const int last = static_cast<int>(models.size()) - 1;
    const int c = upd->capacityLevel;
    int index = c >= 40 ? last : c / 4;
    // A list shorter than ten models has no model at c / 4 for the higher levels: take the
    // last, the model the truck shows then. A negative level (a damaged save) takes the first.
    if (index > last) index = last;
    if (index < 0) index = 0;
    return models[static_cast<size_t>(index)].Get();
}

void GameHints::ReportOnce(unsigned kind, const std::string& what) {
    if (reported & kind) return;
    reported |= kind;
    Debug::Log("GameHints on " + GetNode()->name + ": " + what);
}

}  // namespace scoop
