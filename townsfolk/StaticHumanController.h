#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A standing spectator: cheers every frame while `startCheering` is set, which only the scene
// (its value or its animations) can do.
class StaticHumanController : public Behaviour {
public:
    Ref<Node> cheerParticle;     // set per scene: template of the cheering effect
    bool startCheering = false;  // set per scene

    void Update() override;

    // Bound to animation events.
    void ResetCheer();
    void CheerParticlePlay();
};

}  // namespace scoop
