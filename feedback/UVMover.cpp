#include "feedback/UVMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace scoop {

float UVMover::PingPong(float a, float length) {
    const float period = 2.0f * length;
    const float repeated = std::clamp(a - std::floor(a / period) * period, 0.0f, period);
    return length - std::fabs(repeated - length);
}

void UVMover::Start() {
    if (MeshRenderer* r = GetNode()->GetComponent<MeshRenderer>()) rend = r;
}

void UVMover::Update() {
    MeshRenderer* r = rend.Get();
    if (!r) return;
    const float t = Time::TimeSinceStart();
    // The ping-pong divides by the speed: a speed of 0 keeps the texture still and a
    // negative one scrolls the other way, instead of a NaN offset.
    const float p = move_speed > 0.0f ? PingPong(-move_speed, move_speed) : move_speed;
    offset_Y = t * p;
    offset_X = t * p;
    r->GetMaterial().SetTextureOffset("_MainTex", Vec2(offset_X, offset_Y));
}

}  // namespace scoop
