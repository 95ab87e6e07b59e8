#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A simpler curve flier for a trash piece: flies to a target, shrinking, and stays attached
// after arrival with `collected` set.
class TrashController : public Behaviour {
public:
    bool moving = false;
    Ref<Node> p0;
    Ref<Node> p1;
    Ref<Node> p2;
    Ref<Node> _target;
    Ref<Node> BC;
    Ref<Node> BezierCurve;
    float firstArg = 1.5f;
    float secondArg = 0.5f;
    float t = 0.0f;
    float smoothness = 0.0f;  // set per template
    // Set at start from smoothness.
    float secondSmooth = 0.0f;
    bool collected = false;

    void Start() override;
    void Update() override;

    void Move(Node* target);
};

}  // namespace scoop
