/*
 * Sorts an entering collider by its tag. Trash must pass the collected and free-space checks
 * before it is attached to a slot and sent flying there by a BezierMover, while bonus money is
 * only flagged as taken. Both paths play the tool's animation and recalculate the level's
 * progress.
 */
#include "collection/TrashPickup.h"

#include "collection/BezierMover.h"
#include "collection/SimpleTrashController.h"
#include "collection/TrashHolder.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "state/GameController.h"
#include "upgrades/BonusMoneyController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

namespace {

// A tool without an animator still collects, just without a grab animation.
void PlayTool(const Ref<Animator>& animator, std::string_view state) {
    if (Animator* a = animator.Get()) a->Play(state, 0);
}

void RecalculateProgress() {
    if (GameController* gc = GameController::instance.Get()) gc->RecalculateProgress();
}

void TakeTrash(const Behaviour& tool, Node& piece, Ref<Node>& parent, const Ref<Animator>& animator,
               std::string_view state) {
    SimpleTrashController* trash = piece.GetComponent<SimpleTrashController>();
    if (!trash) {
        Debug::Log("'" + tool.GetNode()->name + "': trash piece '" + piece.name +
                   "' has no SimpleTrashController");
        return;
    }
    // A taken piece keeps its tag and can enter a trigger again, so this stops a second flight.
    if (trash->collected) return;

    GameController* gc = GameController::instance.Get();
    const UpdateSystem* upgrades = gc ? gc->updSystem.Get() : nullptr;
    Node* model = upgrades ? upgrades->ActiveContainerModel() : nullptr;
    // Written before the checks below, so the tool's field changes even when the pick-up is
    // refused, and becomes empty when there is no model.
    parent = model;
    TrashHolder* holder = model ? model->GetComponent<TrashHolder>() : nullptr;
    if (!holder) {
        Debug::Log("'" + tool.GetNode()->name + "': no active container model with a TrashHolder");
        return;
    }
    // At least two free slots: one slot always stays free.
    if (!holder->CheckSpace(1)) return;

    PlayTool(animator, state);
    // The piece still lies in the level here, so the progress count still includes it.
    RecalculateProgress();
    Node* slot = holder->FindFreeSpace();
    if (!slot) return;
    // Attaching the piece at once, before it arrives, reserves the slot: FindFreeSpace skips slots
    // that have a child, so the next piece gets another one.
    piece.SetParent(slot);
    BezierMover* mover = piece.AddComponent<BezierMover>();
    // Target and stage must be set before Move, which returns early without a target and picks the
    // arc's heights by stage. Stage 1 also makes the piece shrink on the way.
    mover->_target = slot;
    mover->_stage = 1;
    mover->Move();
    // Set only once the flight has started, so a piece refused for lack of room can be taken on a
    // later entry.
    trash->collected = true;
}

}  // namespace

void TrashPickup::Take(const Behaviour& tool, Collider& other, Ref<Node>& parent,
                       const Ref<Animator>& animator, std::string_view state) {
    Node* n = other.GetNode();
    if (n->CompareTag("Garbage")) TakeTrash(tool, *n, parent, animator, state);

    // Bonus money needs no room in the container.
    if (n->CompareTag("BonusMoney")) {
        // Money without this component is skipped silently: no animation and no progress update.
        if (BonusMoneyController* bonus = n->GetComponent<BonusMoneyController>()) {
            bonus->_imTaked = true;
            RecalculateProgress();
            PlayTool(animator, state);
        }
    }
}

}  // namespace scoop
