#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A chest on the level, a direct child of the chest group. Its amount is worked out 2 s after
// it starts; driving into it offers that amount on the reward panel and uses the chest up.
class Chest : public Behaviour {
public:
    // Set per scene; keeps that value until the amount routine has run.
    int reward = 0;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Waits 2 s, then sets `reward` from a draw of 4..9 and the highest level reached.
    Routine CalculateReward();
};

}  // namespace scoop
