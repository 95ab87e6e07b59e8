#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Empties the truck's active container at the recycler: entering a "Recycle" volume raises a
// request, and the unloading routine sends the held pieces, last slot first, one per frame,
// to the recycler's intake node. While the truck stays in the volume, pieces taken meanwhile
// are unloaded in turn.
class TruckController : public Behaviour {
public:
    // The slot parent of the active container model, taken on entering the recycler.
    Ref<Node> _parent;
    bool RecycleRequest = false;
    // The intake node of the recycler last entered.
    Ref<Node> Recycle;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The unloading routine; started only by Update.
    Routine AcceptRecRequest();

    bool CanRecycle() const { return canRecycle; }

private:
    // True while a piece of the first slot can still reach the intake: the routine is still
    // going, or the piece is on its way.
    bool FirstSlotStillUnloading(const Node& firstSlot) const;
    // A slot of `slotParent` holds a piece that is not yet on its way to the intake.
    static bool HoldsPieceToSend(const Node* slotParent);
    static bool OnItsWayOut(const Node& piece);

    // No unloading is in progress.
    bool canRecycle = true;
    RoutineHandle unloading;
    // "Recycle" volumes the truck is in now.
    int insideRecyclers = 0;
};

}  // namespace scoop
