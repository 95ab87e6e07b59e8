#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Empties the truck's active container at the recycler: entering a "Recycle" volume raises a
// request, and the unloading routine sends the held pieces, last slot first, one per frame,
// to the recycler's intake node.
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

    // No unloading is in progress.
    bool canRecycle = true;
    RoutineHandle unloading;
};

}  // namespace scoop
