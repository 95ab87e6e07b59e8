#include "recycling/TruckController.h"

#include <string>

#include "collection/BezierMover.h"
#include "collection/TrashHolder.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "recycling/SimpleRecycleController.h"
#include "state/GameController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

namespace {

// The slot parent of the container model the truck uses now; nullptr when the scene lacks
// the controller, the upgrade system or a container model.
Node* ActiveSlotParent() {
    if (!GameController::instance || !GameController::instance->updSystem) return nullptr;
    Node* model = GameController::instance->updSystem->ActiveContainerModel();
    if (!model) return nullptr;
    auto* holder = model->GetComponent<TrashHolder>();
    return holder ? holder->_parent.Get() : nullptr;
}

}  // namespace

void TruckController::Update() {
    if (canRecycle) {
        // Standing in the recycler, the truck unloads whatever its container holds: also pieces
        // taken after the last unloading had passed their slots, which would otherwise wait for
        // the truck to drive out and in again.
        if (!RecycleRequest) {
            Node* slots = insideRecyclers > 0 && Recycle ? ActiveSlotParent() : nullptr;
            if (!HoldsPieceToSend(slots)) return;
            _parent = slots;
        }
        unloading = StartRoutine(AcceptRecRequest());
        RecycleRequest = false;
        canRecycle = false;
    }
    if (RecycleRequest) return;
    // Slots fill from the first and empty from the last, so the first slot going empty means
    // the last unloaded piece has reached the intake. A missing slot parent holds nothing.
    Node* firstSlot = _parent ? _parent->GetChild(0) : nullptr;
    if (firstSlot && firstSlot->ChildCount() > 0 && FirstSlotStillUnloading(*firstSlot)) return;
    Debug::Log("Stopped");
    canRecycle = true;
    Debug::Log(std::string("Can i recycle? + -") + (canRecycle ? "True" : "False"));
}

bool TruckController::HoldsPieceToSend(const Node* slotParent) {
    if (!slotParent) return false;
    for (const auto& slot : slotParent->Children()) {
        Node* piece = slot->GetChild(0);
        if (piece && piece->ActiveInHierarchy() && !OnItsWayOut(*piece)) return true;
    }
    return false;
}

bool TruckController::OnItsWayOut(const Node& piece) {
    for (const auto& component : piece.Components()) {
        const auto* mover = Node::As<BezierMover>(component.get());
        if (mover && mover->_stage == 2) return true;
    }
    return false;
}

bool TruckController::FirstSlotStillUnloading(const Node& firstSlot) const {
    if (RoutineScheduler::IsRunning(unloading)) return true;
    // With the routine over, a piece left in the first slot that is not flying never leaves:
    // one hidden with its container by a capacity upgrade (its flight stands still with it), or
    // one taken into the slot after the routine had passed it. Waiting for it would keep the
    // truck from ever unloading again; the unloading is over and the next entry takes it.
    for (const auto& piece : firstSlot.Children()) {
        if (piece->ActiveInHierarchy() && piece->GetComponent<BezierMover>()) return true;
    }
    return false;
}

void TruckController::OnTriggerEnter(Collider& other) {
    Node* volume = other.GetNode();
    if (!volume->CompareTag("Recycle")) return;
    ++insideRecyclers;
    _parent = ActiveSlotParent();
    // A volume without its controller names no intake: the one entered before stays.
    if (auto* recycler = volume->GetComponent<SimpleRecycleController>()) Recycle = recycler->startPosition;
    // Pieces sent without a destination would never leave their slots and the truck could
    // never unload again.
    if (!Recycle) {
        Debug::Log("TruckController: the recycler '" + volume->name + "' names no intake node");
        return;
    }
    if (canRecycle) RecycleRequest = true;
}

void TruckController::OnTriggerExit(Collider& other) {
    if (!other.GetNode()->CompareTag("Recycle")) return;
    RecycleRequest = false;
    if (insideRecyclers > 0) --insideRecyclers;
}

Routine TruckController::AcceptRecRequest() {
    // _parent is read again at every step: a new entry during the unloading may replace it,
    // and then a slot index past its end holds nothing.
    const int n = _parent ? _parent->ChildCount() : 0;
    for (int i = n - 1; i >= 0; --i) {
        Node* slot = _parent ? _parent->GetChild(i) : nullptr;
        if (!slot || slot->ChildCount() == 0) continue;
        co_await WaitSeconds{0.01f};
        // Nodes may have gone during the wait; look them up again.
        slot = _parent ? _parent->GetChild(i) : nullptr;
        Node* piece = slot ? slot->GetChild(0) : nullptr;
        // One already flying to the intake (its container hidden mid-flight and shown again)
        // keeps its one flight: a second would pull it back out of the recycler on arrival.
        if (!piece || OnItsWayOut(*piece)) continue;
        if (auto* collider = piece->GetComponent<SphereCollider>()) collider->SetEnabled(true);
        auto* mover = piece->AddComponent<BezierMover>();
        mover->_target = Recycle;
        mover->_parent = Recycle;
        mover->_stage = 2;
        mover->Move();
    }
}

}  // namespace scoop
