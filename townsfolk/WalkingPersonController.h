#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "townsfolk/PedestrianRules.h"

namespace scoop {

class Animator;
class NavAgent;

// A walker going round its loop of walk points; runs from a moving truck that comes too close
// and takes up its loop again once the truck is far enough away.
class WalkingPersonController : public Behaviour {
public:
    std::vector<Ref<Node>> walkPoints;  // set per scene: the loop, visited in order
    Ref<NavAgent> navMeshAgent;         // set per scene
    Ref<Node> Player;                   // set per scene: the truck
    bool startRun = false;
    float SafetyDistance = 0.0f;  // set per scene
    float runSpeed = 0.0f;        // set per scene
    float walkSpeed = 0.0f;       // set per scene
    Ref<Node> RunParticle;        // set per scene: running dust, only ever switched off here
    Ref<Animator> _animator;      // set per scene
    int32_t i = 0;                // the walk point aimed at

    void Update() override;

    void DangerCheck();

private:
    enum Missing : unsigned { kNoTruck = 1, kNoAgent = 2, kNoPoints = 4, kNoPoint = 8, kNoAnimator = 16 };
    void ReportOnce(Missing kind, const std::string& what);
    void Walk(NavAgent& agent);
    void SetDanger(bool value);

    TruckLookup truck;
    unsigned reported = 0;
};

}  // namespace scoop
