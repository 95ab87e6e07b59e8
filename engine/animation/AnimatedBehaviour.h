#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/EngineAccess.h"

namespace scoop {

// Base of the components the animation system advances (Animator, AnimationPlayer). While
// active and enabled a component is listed with its scene's AnimationSystem, which advances
// the listed components once a frame in the order they were created.
class AnimatedBehaviour : public Behaviour {
public:
    AnimatedBehaviour();

    void OnEnable() override;
    void OnDisable() override;

    // One frame of dt seconds; called by the animation system only while active and enabled.
    virtual void Advance(float dt) = 0;

    // Creation order, process-wide; clones made later sort after their originals.
    uint64_t CreationOrder() const { return creationOrder; }
    // Changes whenever what plays is replaced (Play, Stop, a transition, a reset), so a clip
    // whose event replaced it knows to stop touching it.
    uint32_t PlaySerial() const { return playSerial; }
    // Still allowed to advance this frame: active, enabled, not destroyed, same play.
    bool StillPlaying(uint32_t serial) const {
        return IsActiveAndEnabled() && !EngineAccess::Dying(*this) && playSerial == serial;
    }

protected:
    void BumpPlaySerial() { ++playSerial; }

private:
    uint64_t creationOrder;
    uint32_t playSerial = 0;
};

}  // namespace scoop
