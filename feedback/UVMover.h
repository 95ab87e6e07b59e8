#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class MeshRenderer;

// Scrolls its renderer's main texture diagonally (belts, water).
class UVMover : public Behaviour {
public:
    float move_speed = 0.3f;  // texture units a second, on both axes
    Ref<MeshRenderer> rend;   // its own renderer, taken at start
    float offset_Y = 0.0f;
    float offset_X = 0.0f;

    void Start() override;
    void Update() override;

    // L - |repeat(a, 2L) - L|: for a positive speed s, PingPong(-s, s) is s.
    static float PingPong(float a, float length);
};

}  // namespace scoop
