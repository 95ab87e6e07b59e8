#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Flies its node on a cubic Bezier arc to a target node in about 0.67 s, then removes itself.
// The stage picks the arc's heights, the shrinking of trash pieces and the arrival action:
// 1 into a truck slot, 2 into the recycler, 3 a money note onto its stack, 4 a claw payment.
class BezierMover : public Behaviour {
public:
    float t = 0.0f;
    float smoothness = 1.5f;
    float secondSmooth = 2.5f;
    bool moving = false;
    // Replaced by the mover's own node when the flight starts.
    Ref<Node> p0;
    // Control points, created for the flight.
    Ref<Node> p1;
    Ref<Node> p2;
    Ref<Node> _target;
    float firstArg = 1.0f;
    float secondArg = 1.0f;
    Ref<Node> _parent;
    int _stage = 0;
    // Local scale captured at start.
    Vec3 startSize{0.0f};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Move();

private:
    // Stage 1 only: pieces shrink into the container, big ones less.
    void Shrink();
};

}  // namespace scoop
