#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;
class StackSystem;

// The recycler's intake: wraps every arrived piece in an item container whose animation
// carries it through the recycler; every fourth piece gives a sound and a vibration.
class GetSpotController : public Behaviour {
public:
    Ref<Node> startPosition;  // set per scene
    Ref<Node> itemContainer;  // set per scene: template of the item container
    Ref<Animator> anim;       // set per scene
    Ref<StackSystem> ss;      // set per scene
    // Pieces still to go before the next feedback.
    int counter = 3;

    void Update() override;

private:
    // A broken container template is reported once, not every frame.
    bool reportedBadContainer = false;
};

}  // namespace scoop
