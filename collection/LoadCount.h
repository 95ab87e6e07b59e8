#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// The container's load as "held/room" (38/40) on the UiText of its node: beside the HUD's full
// sign, so that the player sees how near the truck is to a trip to the recycler.
class LoadCount : public Behaviour {
public:
    void Update() override;

private:
    int shownHeld = -1;
    int shownRoom = -1;
};

}  // namespace scoop
