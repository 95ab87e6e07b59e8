#include "collection/Bezier.h"

namespace scoop {

Vec3 Bezier::GetPoint(Vec3, Vec3, Vec3, Vec3, float) { return Vec3(0.0f); }
Vec3 Bezier::GetFirstDerivative(Vec3, Vec3, Vec3, Vec3, float) { return Vec3(0.0f); }

}  // namespace scoop
