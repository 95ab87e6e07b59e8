#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "townsfolk/PedestrianRules.h"

namespace scoop {

class Animator;
class NavAgent;

// A resident at its home spot: runs from a moving truck that comes too close, walks back home
// once the truck is far enough away, and cheers when the scene's animations ask it to.
class RunHumanController : public Behaviour {
public:
    Ref<Node> Player;      // set per scene: the truck
    Ref<Animator> _animator;  // found on the resident's own node at start
    Ref<NavAgent> _nawMesh;   // set per scene
    float runSpeed = 0.0f;    // set per scene
    float walkSpeed = 0.0f;   // set per scene
    bool startRun = false;    // read by the cheer zone
    bool startCheering = false;
    float SafetyDistance = 0.0f;  // set per scene
    Vec3 newPos{0.0f};            // the last flee destination
    Ref<Node> RunParticle;        // set per scene: running dust, on while fleeing
    Vec3 startPosition{0.0f};     // home, taken at start
    Ref<Node> cheerParticle;      // set per scene: template of the cheering effect

    void Start() override;
    void Update() override;

    void DangerCheck();
    // Bound to animation events.
    void ResetCheer();
    void CheerParticlePlay();

private:
    enum Missing : unsigned { kNoTruck = 1, kNoAgent = 2, kNoAnimator = 4 };
    void ReportOnce(Missing kind, const std::string& what);
    void SetBool(const char* name, bool value);

    TruckLookup truck;
    unsigned reported = 0;
};

}  // namespace scoop
