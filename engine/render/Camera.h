#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A perspective camera looking along its node's +z. The first enabled camera to wake becomes
// `main` unless a later one is tagged "MainCamera".
class Camera : public Behaviour {
public:
    static inline Ref<Camera> main;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 500.0f;
    Vec4 backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};

    void Awake() override;

    float Aspect() const;
    // Screen point in pixels (y up) and depth along the view axis; depth <= 0 is behind.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point at `depth` along the ray through a screen point.
    Vec3 ScreenToWorldPoint(Vec2 screen, float depth) const;
    // World-space ray direction through a screen point.
    Vec3 ScreenPointDirection(Vec2 screen) const;
};

}  // namespace scoop
