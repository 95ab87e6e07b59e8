#include "effects/EnginePitch.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "state/GameController.h"

namespace scoop {

void EnginePitch::Start() {
    if (const auto* source = GetComponent<AudioSource>()) baseVolume = source->volume;
}

void EnginePitch::LateUpdate() {
    auto* source = GetComponent<AudioSource>();
    const GameController* gc = GameController::instance.Get();
    const Node* truck = gc ? gc->Player.Get() : nullptr;
    const float dt = Time::DeltaTime();
    if (!source || !truck || dt <= 0.0f) return;
    // Measured from where the truck went, on the ground: what the player sees it do.
    const Vec3 at = truck->Position();
    const Vec3 moved = at - last;
    const float measured = hasLast ? std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt : 0.0f;
    last = at;
    hasLast = true;
    // A jump (a truck change, the start position) is not a speed.
    const float target = measured > 60.0f ? speed : measured;
    speed += (target - speed) * std::min(1.0f, ease * dt);
    // In small steps: each change is a call into the audio device (in the browser a rescheduled
    // Web Audio source), and a step of a 64th is below what an ear tells from a glide.
    source->pitch = std::round((idlePitch + pitchPerSpeed * speed) * 64.0f) / 64.0f;
    const float share = std::min(1.0f, speed / fullSpeed);
    source->volume = baseVolume * std::round((idleLevel + (1.0f - idleLevel) * share) * 32.0f) / 32.0f;
}

}  // namespace scoop
