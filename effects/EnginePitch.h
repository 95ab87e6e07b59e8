#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The truck's engine: drives the looping audio source on its own node from the truck's speed,
// its pitch and level rising as the truck goes faster (a faster truck hums higher), eased so
// that starting and stopping sound like an engine revving, not a switch.
class EnginePitch : public Behaviour {
public:
    float idlePitch = 0.8f;
    float pitchPerSpeed = 0.045f;  // per metre a second
    float idleLevel = 0.45f;       // share of the source's volume while standing
    float fullSpeed = 13.0f;       // metres a second at which the level is full
    float ease = 6.0f;             // per second

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    static float Stepped(float value, float perUnit, float& step);

    float baseVolume = 0.0f;  // the source's volume from the scene
    float speed = 0.0f;       // eased, metres a second
    float target = 0.0f;      // the last fixed step's, metres a second
    Vec3 last{0.0f};
    bool hasLast = false;
    // The steps in use (a 64th of pitch, a 32nd of level); -1 before the first.
    float pitchStep = -1.0f;
    float levelStep = -1.0f;
};

}  // namespace scoop
