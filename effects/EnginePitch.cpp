#include "effects/EnginePitch.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "state/GameController.h"

namespace scoop {

float EnginePitch::Stepped(float value, float perUnit, float& step) {
    // The speed is measured per frame from fixed steps that do not come every frame, so it
    // wavers a little: a value near the middle of two steps would flip between them each frame.
    // It moves to another step only once it is most of a step away from the one in use.
    const float scaled = value * perUnit;
    if (step < 0.0f || std::fabs(scaled - step) > 0.75f) step = std::round(scaled);
    return step / perUnit;
}

void EnginePitch::Start() {
    if (const auto* source = GetComponent<AudioSource>()) baseVolume = source->volume;
}

void EnginePitch::FixedUpdate() {
    const GameController* gc = GameController::instance.Get();
    const Node* truck = gc ? gc->Player.Get() : nullptr;
    const float dt = Time::FixedDeltaTime();
    if (!truck || dt <= 0.0f) return;
    // Measured from where the truck went, on the ground: what the player sees it do. Per fixed
    // step, as the truck moves: a frame with no step in it would read as standing still, and
    // the hum would waver with the frame rate.
    const Vec3 at = truck->Position();
    const Vec3 moved = at - last;
    const float measured = hasLast ? std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt : 0.0f;
    last = at;
    hasLast = true;
    // A jump (a truck change, the start position) is not a speed.
    if (measured <= 60.0f) target = measured;
}

void EnginePitch::LateUpdate() {
    auto* source = GetComponent<AudioSource>();
    const float dt = Time::DeltaTime();
    if (!source || dt <= 0.0f) return;
    speed += (target - speed) * std::min(1.0f, ease * dt);
    // In small steps: each change is a call into the audio device (in the browser a rescheduled
    // Web Audio source), and a step of a 64th is below what an ear tells from a glide.
    source->pitch = Stepped(idlePitch + pitchPerSpeed * speed, 64.0f, pitchStep);
    const float share = std::min(1.0f, speed / fullSpeed);
    source->volume = baseVolume * Stepped(idleLevel + (1.0f - idleLevel) * share, 32.0f, levelStep);
}

}  // namespace scoop
