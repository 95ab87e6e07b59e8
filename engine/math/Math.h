#pragma once

// Vector and rotation helpers with the semantics the game code relies on.
// Axes: x right, y up, z forward (left-handed, as the game's design describes directions);
// a rotation of identity faces +z. Angles in the interface are degrees.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace scoop {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

namespace math {

inline constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
inline const Quat Identity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation that turns +z onto `forward` with its y axis as close to `up` as possible.
// A zero forward gives identity; forward parallel to up keeps a sensible roll.
Quat LookRotation(Vec3 forward, Vec3 up = Up);

// Spherical interpolation, t clamped to [0, 1], always along the shorter arc.
Quat Slerp(Quat a, Quat b, float t);
// Like Slerp without clamping t.
Quat SlerpUnclamped(Quat a, Quat b, float t);

// Rotates `from` towards `to` by at most maxDegrees (negative moves away, never past 180).
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// Angle in degrees between two rotations, 0 to 180.
float Angle(Quat a, Quat b);

// Angle in degrees between two vectors, 0 to 180; 0 when either is (nearly) zero.
float Angle(Vec3 a, Vec3 b);

// Moves `current` towards `target` by at most maxDistance, never overshooting.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);

// Rotation from Euler angles in degrees, applied z first, then x, then y (about world axes).
Quat Euler(float xDegrees, float yDegrees, float zDegrees);
Quat Euler(Vec3 degrees);
// Euler angles in degrees of a rotation, each in [0, 360); the inverse of Euler.
Vec3 EulerAngles(Quat q);

// Rotation of `degrees` about `axis` (normalised inside).
Quat AngleAxis(float degrees, Vec3 axis);

// The arrival test every curve flight uses: squared distance below 1e-10.
bool Arrived(Vec3 a, Vec3 b);
float SqrDistance(Vec3 a, Vec3 b);

// t wrapped into [0, length).
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Saturates at int32 limits.
int RoundToInt(float value);
int RoundToInt(double value);

float Clamp01(float v);
float Lerp(float a, float b, float t);           // t clamped
Vec3 Lerp(Vec3 a, Vec3 b, float t);              // t clamped
float InverseLerp(float a, float b, float v);    // clamped; 0 when a == b

// Applies rotation to a vector.
Vec3 Rotate(Quat q, Vec3 v);

}  // namespace math
}  // namespace scoop
