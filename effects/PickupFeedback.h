#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Canvas;

// Every piece scooped pops: a "+1" rises from the shovel or the claw and a puff of dust flies
// off it. It counts the pieces in the slots of the active container model: a piece becomes a
// slot's child when a tool takes it, and leaves only when it is unloaded.
class PickupFeedback : public Behaviour {
public:
    // "+1" labels, used in turn; each is a HUD rectangle anchored at the canvas's lower left
    // with an animator that has the state "Pop". Set per scene.
    std::vector<Ref<Node>> pops;
    int puffParticles = 10;
    // World height over the tool where a "+1" starts.
    float popHeight = 1.5f;

    void LateUpdate() override;

private:
    void Pop(const Node& tool, int k);

    Ref<Node> container;  // the model counted last frame
    int held = 0;
    size_t nextPop = 0;
};

}  // namespace scoop
