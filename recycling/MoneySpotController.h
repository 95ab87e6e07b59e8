#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The money spot: when the truck comes within reach, releases the stacked notes one per frame,
// top first, each flying to the money icon to be credited.
class MoneySpotController : public Behaviour {
public:
    Ref<Node> MoneyIcon;  // set per scene
    int cm = 0;

    void Update() override;

    // The release run; started only by Update.
    Routine DropMoney();

    bool CanStart() const { return canStart; }

private:
    // No release run is in progress.
    bool canStart = true;
};

}  // namespace scoop
