#pragma once

#include "engine/math/Math.h"

namespace scoop {

// The cubic Bezier curve of the curve flights, in single precision; t is clamped to [0, 1].
struct Bezier {
    static Vec3 GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
    static Vec3 GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
};

}  // namespace scoop
