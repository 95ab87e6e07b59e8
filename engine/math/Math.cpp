#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scoop::math {
namespace {

using DVec3 = glm::dvec3;
using DQuat = glm::dquat;

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Rotation work is done in double and rounded once, so chains of conversions (Euler -> quaternion
// -> Euler) stay within float precision of the exact answer.
DQuat ToDouble(Quat q) { return DQuat(q.w, q.x, q.y, q.z); }
Quat ToFloat(DQuat q) {
    return Quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                static_cast<float>(q.z));
}

DQuat NormalizedOrIdentity(DQuat q) {
    const double len = std::sqrt(glm::dot(q, q));
    if (!(len > 0.0) || !std::isfinite(len)) return DQuat(1.0, 0.0, 0.0, 0.0);
    return q / len;
}

// Standard (Hamilton) angle-axis. With x right, y up, z forward read as left-handed, a positive
// angle then turns +z towards +x about y and +z towards -y about x, which is what the game expects.
DQuat AngleAxisRad(double radians, DVec3 unitAxis) {
    const double half = radians * 0.5;
    const double s = std::sin(half);
    return DQuat(std::cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

// Degrees wrapped into [0, 360), as float; values that round up to 360 become 0.
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;  // also turns -0 into 0
    return f;
}

// Shortest-arc rotation taking +z onto the unit vector `to`; used when up gives no roll.
DQuat FromForward(DVec3 to) {
    const DVec3 from(0.0, 0.0, 1.0);
    const double d = glm::dot(from, to);
    if (d < -1.0 + 1e-12) return DQuat(0.0, 0.0, 1.0, 0.0);  // half turn about up: keeps y up
    const DVec3 c = glm::cross(from, to);
    return NormalizedOrIdentity(DQuat(1.0 + d, c.x, c.y, c.z));
}

template <typename T>
int RoundHalfEvenSaturating(T value) {
    if (std::isnan(value)) return 0;
    const double v = static_cast<double>(value);
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    // Written out rather than std::nearbyint so the result never depends on the rounding mode.
    double r = std::floor(v);
    const double frac = v - r;  // exact for doubles in this range
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return static_cast<int>(r);
}

}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) {
    const DVec3 a(axis);
    const double len = std::sqrt(glm::dot(a, a));
    if (!(len > 0.0) || !std::isfinite(len)) return Identity;
    return ToFloat(AngleAxisRad(degrees * kDegToRad, a / len));
}

Quat Euler(float xDegrees, float yDegrees, float zDegrees) {
    const DQuat qx = AngleAxisRad(xDegrees * kDegToRad, DVec3(1.0, 0.0, 0.0));
    const DQuat qy = AngleAxisRad(yDegrees * kDegToRad, DVec3(0.0, 1.0, 0.0));
    const DQuat qz = AngleAxisRad(zDegrees * kDegToRad, DVec3(0.0, 0.0, 1.0));
    return ToFloat(qy * qx * qz);
}

Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vec3 EulerAngles(Quat q) {
    const DQuat d = NormalizedOrIdentity(ToDouble(q));
    const double w = d.w, x = d.x, y = d.y, z = d.z;
    // Rotation matrix entries, rRC = row R, column C, of R = Ry(b) * Rx(a) * Rz(c).
    const double r00 = 1.0 - 2.0 * (y * y + z * z);
    const double r01 = 2.0 * (x * y - w * z);
    const double r10 = 2.0 * (x * y + w * z);
    const double r11 = 1.0 - 2.0 * (x * x + z * z);
    const double r12 = 2.0 * (y * z - w * x);
    const double r20 = 2.0 * (x * z - w * y);
    const double r21 = 2.0 * (y * z + w * x);

    // Row 1 is (cos a sin c, cos a cos c, -sin a): it gives a without asin's loss near +-90
    // degrees, and c unless cos a vanishes (gimbal lock), where c is taken as 0.
    const double cosA = std::hypot(r10, r11);
    const double a = std::atan2(-r12, cosA);
    // Float input puts about 1e-7 of noise on cos a; below this c is meaningless.
    const double c = cosA > 1e-6 ? std::atan2(r10, r11) : 0.0;
    // R * Rz(-c) = Ry(b) * Rx(a), whose first column is (cos b, 0, -sin b): b from well-sized
    // entries even near the gimbal, and consistent with whatever c was chosen.
    const double cc = std::cos(c), sc = std::sin(c);
    const double m00 = r00 * cc - r01 * sc;
    const double m20 = r20 * cc - r21 * sc;
    const double b = std::atan2(-m20, m00);
    return Vec3(WrapDegrees(a * kRadToDeg), WrapDegrees(b * kRadToDeg), WrapDegrees(c * kRadToDeg));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    DVec3 f(forward);
    const double fLen2 = glm::dot(f, f);
    if (!(fLen2 > 1e-20) || !std::isfinite(fLen2)) return Identity;
    f /= std::sqrt(fLen2);

    const DVec3 u(up);
    DVec3 right = glm::cross(u, f);
    const double rightLen2 = glm::dot(right, right);
    // Up (nearly) parallel to forward, or zero: no roll to take from it, so use the shortest
    // turn from +z, which keeps y as upright as that turn allows.
    if (!(rightLen2 > 1e-12 * glm::dot(u, u)))
        return ToFloat(FromForward(f));
    right /= std::sqrt(rightLen2);
    const DVec3 newUp = glm::cross(f, right);
    const glm::dmat3 basis(right, newUp, f);  // columns: images of x, y, z
    return ToFloat(NormalizedOrIdentity(glm::quat_cast(basis)));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    const DQuat qa = ToDouble(a);
    DQuat qb = ToDouble(b);
    double cosTheta = glm::dot(qa, qb);
    // q and -q are the same rotation; pick the sign that makes the arc the short one.
    if (cosTheta < 0.0) {
        qb = -qb;
        cosTheta = -cosTheta;
    }
    const double td = t;
    DQuat r;
    if (cosTheta > 1.0 - 1e-9) {
        r = qa + (qb - qa) * td;  // nearly equal: the arc is a line at this precision
    } else {
        const double theta = std::acos(std::min(cosTheta, 1.0));
        const double sinTheta = std::sin(theta);
        r = qa * (std::sin((1.0 - td) * theta) / sinTheta) + qb * (std::sin(td * theta) / sinTheta);
    }
    return ToFloat(NormalizedOrIdentity(r));
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(Quat a, Quat b) {
    // Angle of the relative rotation from its vector and scalar parts: unlike acos of the dot
    // product this is exactly 0 for equal inputs and accurate for small angles.
    const DQuat r = glm::conjugate(ToDouble(a)) * ToDouble(b);
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    const double angle = 2.0 * std::atan2(s, std::fabs(r.w)) * kRadToDeg;
    return static_cast<float>(std::min(angle, 180.0));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Arriving hands back `to` itself, so callers can compare it exactly.
    if (maxDegrees >= angle) return to;
    float t = maxDegrees / angle;
    // Moving away stops at the opposite rotation instead of coming round again.
    t = std::max(t, 1.0f - 180.0f / angle);
    return SlerpUnclamped(from, to, t);
}

float Angle(Vec3 a, Vec3 b) {
    // Kept in float: the turning code tells "exactly 0" from "at most 1 degree" with this result.
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return static_cast<float>(std::acos(cosine) * kRadToDeg);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 toTarget = target - current;
    const float sqrDist = glm::dot(toTarget, toTarget);
    if (sqrDist == 0.0f || (maxDistance >= 0.0f && sqrDist <= maxDistance * maxDistance)) return target;
    return current + toTarget / std::sqrt(sqrDist) * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    if (diff == 0.0f || (maxDelta >= 0.0f && std::fabs(diff) <= maxDelta)) return target;
    return current + (diff > 0.0f ? maxDelta : -maxDelta);
}

bool Arrived(Vec3 a, Vec3 b) { return SqrDistance(a, b) < 1e-10f; }

float SqrDistance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return glm::dot(d, d);
}

float Repeat(float t, float length) {
    // The clamp catches the rounding of t - floor(t / length) * length just outside the range.
    const float r = t - std::floor(t / length) * length;
    if (r < 0.0f) return 0.0f;
    if (r > length) return length;
    return r;
}

float PingPong(float t, float length) {
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

int RoundToInt(float value) { return RoundHalfEvenSaturating(value); }
int RoundToInt(double value) { return RoundHalfEvenSaturating(value); }

float Clamp01(float v) {
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

}  // namespace scoop::math
