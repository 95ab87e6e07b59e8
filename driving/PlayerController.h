#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class NavAgent;
class ParticleEmitter;
class TouchPad;

// Drives the truck from the touch pad on every fixed step: turns towards the pad direction,
// drives forward along its facing while the pad is held, spins the wheel set that matches the
// speed level and switches the wheel particles.
class PlayerController : public Behaviour {
public:
    bool moving = false;  // set per scene; read by the pedestrians
    float speed = 0.0f;
    Ref<TouchPad> _touchPad;  // set per scene
    Vec3 moveVector{0.0f};
    Ref<NavAgent> navMeshAgent;  // set per scene
    // The wheel set in use, chosen every fixed step.
    Ref<Node> wheels;
    std::vector<Ref<ParticleEmitter>> WheelsParticles;  // set per scene
    // Taken at start.
    Vec3 startPosition{0.0f};
    bool canMove = true;

    void Start() override;
    void FixedUpdate() override;

    void MoveToStartPosition();

private:
    // A scene missing a required reference says so once for each kind, not every step.
    enum Missing : unsigned { kNoUpgrades = 1, kNoPad = 2, kNoAgent = 4, kNoWheels = 8 };
    void ReportOnce(Missing kind, const std::string& what);
    unsigned reported = 0;
};

}  // namespace scoop
