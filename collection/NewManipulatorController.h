#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The claw's three-segment arm: aims at the first trash piece that lingers in its volume and
// keeps aiming at it until the piece is gone.
class NewManipulatorController : public Behaviour {
public:
    Ref<Node> target;
    float smoothnes = 0.0f;
    // Arm segments, set per scene.
    Ref<Node> FirstSegment;
    Ref<Node> ffSegment;  // its box collider's depth is the segment length
    Ref<Node> SecondSegment;
    Ref<Node> ssSegment;
    Ref<Node> ThirdSegment;
    Ref<Node> ttSegment;

    void Update() override;
    void OnTriggerStay(Collider& other) override;

private:
    bool reportedFlatBox = false;
};

}  // namespace scoop
