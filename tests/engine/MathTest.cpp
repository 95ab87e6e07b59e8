/*
 * Checks the math library's rotations, angles, stepping, wrapping, rounding and interpolation
 * against worked values and against properties such as unit length or steady approach. Most tests
 * walk a table of cases and name the failing one through SCOPED_TRACE or a streamed message.
 * Rotations are compared by the angle between them, vectors by distance and Euler triples axis by
 * axis modulo 360, each through a helper that prints the mismatch. Exact equality is used where
 * callers may rely on it, such as arriving on a target or an angle of zero. The tests share no
 * state and can run in any order.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace scoop {
namespace {

using namespace math;

// Rotations are compared as rotations: q and -q are equal.
constexpr float kAngleTol = 1e-3f;  // degrees
// An absolute distance, suited to the unit-sized vectors that most tests here compare.
constexpr float kVecTol = 1e-5f;

::testing::AssertionResult SameRotation(Quat a, Quat b, float tolDegrees = kAngleTol) {
    // Relies on the library's own Angle, which the MathAngle tests check separately. A NaN angle
    // fails the comparison below and is reported as a difference.
    const float angle = Angle(a, b);
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = kVecTol) {
    // Written as "within tolerance" so that a NaN component ends in failure rather than success.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Difference of two angles in degrees, modulo 360 (so 359.9999 and 0 are close).
float AngleDiff(float a, float b) {
    // Folds the difference onto the shorter way round the circle: 359.9999 and 0 differ by
    // 359.9999, and the minimum with 360 - d gives 0.0001. Whole turns drop out in fmod, so 370
    // and 5 are 5 apart.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

::testing::AssertionResult SameEuler(Vec3 a, Vec3 b, float tol = kAngleTol) {
    // Compares the triples themselves, not the rotations they stand for: (120, 0, 0) and (60, 180,
    // 180) are one rotation but count as different here. Use SameRotation where either form will
    // do.
    if (AngleDiff(a.x, b.x) <= tol && AngleDiff(a.y, b.y) <= tol && AngleDiff(a.z, b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// The range is half-open: 360 itself must come back as 0. NaN fails as well.
bool InRange0To360(Vec3 e) {
    return e.x >= 0.0f && e.x < 360.0f && e.y >= 0.0f && e.y < 360.0f && e.z >= 0.0f && e.z < 360.0f;
}

// --- Handedness and Euler order -------------------------------------------------------------

TEST(MathConventions, EulerRotatesVectorsAsTheGameExpects) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    const std::vector<Case> cases = {
        {{0, 90, 0}, Forward, Right},          // positive about y turns +z towards +x
        {{90, 0, 0}, Forward, -Up},            // positive about x tilts +z down
        {{-90, 0, 0}, Forward, Up},
        {{0, 0, 90}, Right, Up},               // positive about z turns +x towards +y
        {{0, -90, 0}, Right, Forward},
        {{0, 180, 0}, Forward, -Forward},
        // Order z, then x, then y: each of these gives a different answer in any other order.
        {{90, 90, 0}, Forward, -Up},           // x first: +z -> -y, which y leaves alone
        {{0, 90, 90}, Right, Up},              // z first: +x -> +y, which y leaves alone
        {{90, 0, 90}, Right, Forward},         // +x -> +y (z), then +y -> +z (x)
        {{90, 90, 90}, Right, Right},          // +x -> +y -> +z -> +x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        // Turns a known axis instead of comparing quaternions, so a handedness error shared by
        // Euler and AngleAxis would still be caught.
        EXPECT_TRUE(Near(Rotate(Euler(c.euler), c.in), c.out));
    }
}

TEST(MathConventions, EulerIsYTimesXTimesZOfAngleAxis) {
    // Three different angles of mixed sign, so swapping two factors or losing a sign changes the
    // result.
    const Vec3 e(30.0f, -50.0f, 70.0f);
    const Quat composed = AngleAxis(e.y, Up) * AngleAxis(e.x, Right) * AngleAxis(e.z, Forward);
    EXPECT_TRUE(SameRotation(Euler(e), composed));
    EXPECT_TRUE(SameRotation(Euler(e.x, e.y, e.z), composed));
    // A product applies its right-hand factor first.
    EXPECT_TRUE(Near(Rotate(AngleAxis(90, Up) * AngleAxis(90, Right), Forward), -Up));
    // The same two turns swapped: y now acts first and takes +z to +x, which the turn about x
    // leaves alone.
    EXPECT_TRUE(Near(Rotate(AngleAxis(90, Right) * AngleAxis(90, Up), Forward), Right));
}

// An axis of length 5 has to give the same 40 degree turn as a unit one. A zero axis has no
// direction to normalise, so the result is Identity instead of NaN.
TEST(MathConventions, AngleAxisNormalisesItsAxisAndIgnoresAZeroOne) {
    EXPECT_TRUE(SameRotation(AngleAxis(40.0f, Vec3(0, 5, 0)), Euler(0, 40, 0)));
    EXPECT_TRUE(SameRotation(AngleAxis(40.0f, Vec3(0, 0, 0)), Identity));
}

// --- EulerAngles ------------------------------------------------------------------------------

TEST(MathEulerAngles, ReturnsTheAnglesThatBuiltTheRotation) {
    struct Case {
        Vec3 in;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{45, 180, 270}, {45, 180, 270}},
        {{300, 359, 1}, {300, 359, 1}},
        {{89, 10, 20}, {89, 10, 20}},
        {{271, 100, 200}, {271, 100, 200}},
        {{0, 0, 180}, {0, 0, 180}},
        {{0, 0.01f, 0}, {0, 0.01f, 0}},
        // Outside [0, 360) the same rotation comes back wrapped.
        {{-30, 400, -90}, {330, 40, 270}},
        {{-0.5f, -0.5f, -0.5f}, {359.5f, 359.5f, 359.5f}},
        // x beyond 90 is the same rotation as 180 - x with y and z half a turn round.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        // Several triples describe the same rotation, so the table fixes which one comes back: x
        // lies in 0 to 90 or from 270 up to 360. An input x of 120 therefore returns as 180 - 120
        // = 60, with y and z each turned by 180.
        const Vec3 e = EulerAngles(Euler(c.in));
        EXPECT_TRUE(InRange0To360(e));
        EXPECT_TRUE(SameEuler(e, c.expected));
    }
}

// Covers 25 x 13 x 9 = 2925 rotations. The steps are whole numbers that float holds exactly, so
// the loops reach 180. ASSERT stops at the first bad triple instead of printing thousands.
TEST(MathEulerAngles, RoundTripsEveryRotationOnAGrid) {
    // Includes the gimbal rows x = 90 and 270, where the angles are not unique but the rotation is.
    for (float x = -180.0f; x <= 180.0f; x += 15.0f)
        for (float y = -180.0f; y <= 180.0f; y += 30.0f)
            for (float z = -180.0f; z <= 180.0f; z += 45.0f) {
                const Quat q = Euler(x, y, z);
                const Vec3 e = EulerAngles(q);
                ASSERT_TRUE(InRange0To360(e)) << x << " " << y << " " << z;
                // Compares rotations, because negative inputs come back wrapped and the gimbal
                // rows come back as a different triple.
                ASSERT_TRUE(SameRotation(Euler(e), q)) << x << " " << y << " " << z;
            }
}

// With x at 90 only y - z matters: (90, 30, 40) gives 30 - 40 = -10, returned as y = 350 with z =
// 0. With x at 270 it is y + z, so (270, 10, 50) gives y = 60.
TEST(MathEulerAngles, GimbalLockPutsTheTwistIntoY) {
    struct Case {
        Vec3 in;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 0, 30}, {90, 330, 0}},   // looking down, z and y turn about the same line, opposite ways
        {{90, 30, 40}, {90, 350, 0}},
        {{270, 10, 50}, {270, 60, 0}},  // looking up they add
        {{-90, 200, 0}, {270, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        const Quat q = Euler(c.in);
        const Vec3 e = EulerAngles(q);
        EXPECT_TRUE(SameEuler(e, c.expected));
        // Exactly zero, not merely close: at the poles z is set, not computed from noise.
        EXPECT_EQ(e.z, 0.0f);
        EXPECT_TRUE(SameRotation(Euler(e), q));

        // Rotations that went through float arithmetic elsewhere carry an ulp or so of noise;
        // that must not turn into an arbitrary z.
        const Quat noisy(std::nextafter(q.w, 2.0f), std::nextafter(q.x, -2.0f), std::nextafter(q.y, 2.0f),
                         std::nextafter(q.z, -2.0f));
        // Each component was moved by one float step. The bounds 2 and -2 lie outside the range of
        // a unit quaternion's components, so nextafter moves each one in the intended direction.
        const Vec3 en = EulerAngles(noisy);
        // The tolerance is ten times wider because the noise itself shifts the angles slightly.
        EXPECT_TRUE(SameEuler(en, c.expected, 0.01f));
        EXPECT_EQ(en.z, 0.0f);
        EXPECT_TRUE(SameRotation(Euler(en), noisy));
    }
}

TEST(MathEulerAngles, NearGimbalStaysAccurate) {
    // These values lie close to the poles on both sides. Just the rotation is compared, since
    // 90.001 may return as an x below 90 with y and z turned by 180.
    for (float x : {89.9f, 89.999f, 90.001f, 269.99f}) {
        const Quat q = Euler(x, 25.0f, 60.0f);
        EXPECT_TRUE(SameRotation(Euler(EulerAngles(q)), q)) << x;
    }
}

// --- LookRotation -----------------------------------------------------------------------------

TEST(MathLookRotation, TurnsForwardOntoTheDirectionWithYUpright) {
    // The directions are mostly not unit length, so normalising is covered too. The last is almost
    // straight up but keeps a small horizontal part, which is enough to define a heading.
    const std::vector<Vec3> directions = {
        Forward, -Forward, Right, -Right, {1, 0, 1}, {1, 2, 3}, {-4, -1, 0.5f}, {0, 0, 5}, {0.001f, 1, 0},
    };
    for (const Vec3& d : directions) {
        SCOPED_TRACE(testing::Message() << "(" << d.x << ", " << d.y << ", " << d.z << ")");
        const Quat q = LookRotation(d);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(Rotate(q, Forward), glm::normalize(d)));
        // No roll: right stays horizontal and up keeps a non-negative y.
        EXPECT_NEAR(Rotate(q, Right).y, 0.0f, kVecTol);
        // Up may lean but must not flip. For (0.001, 1, 0) its y is about 0.001, so the bound is
        // zero rather than a larger value.
        EXPECT_GE(Rotate(q, Up).y, 0.0f);
    }
}

TEST(MathLookRotation, MatchesEulerForTheMainDirections) {
    EXPECT_TRUE(SameRotation(LookRotation(Forward), Identity));
    EXPECT_TRUE(SameRotation(LookRotation(Right), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(-Right), Euler(0, 270, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(-Forward), Euler(0, 180, 0)));
    // Looking down by 45 degrees is a positive x angle, in line with the Euler convention above.
    EXPECT_TRUE(SameRotation(LookRotation(Vec3(0, -1, 1)), Euler(45, 0, 0)));
}

TEST(MathLookRotation, UsesTheGivenUpForRoll) {
    // Forward already matches, so what remains is the roll that carries +y onto +x.
    const Quat q = LookRotation(Forward, Right);
    EXPECT_TRUE(Near(Rotate(q, Forward), Forward));
    EXPECT_TRUE(Near(Rotate(q, Up), Right));
    // Up not perpendicular to forward: y is the part of up perpendicular to forward.
    const Quat tilted = LookRotation(Forward, Vec3(0, 1, 1));
    // Taking the part along +z out of (0, 1, 1) leaves (0, 1, 0), so there is no roll.
    EXPECT_TRUE(Near(Rotate(tilted, Up), Up));
}

// When forward is parallel to up, or up is zero, their cross product vanishes and roll is
// undefined. The expected result is then the shortest turn from +z. For straight backwards each
// perpendicular axis is equally short, and the table settles on a half turn about y.
TEST(MathLookRotation, ForwardAlongUpStillGivesAValidRotation) {
    struct Case {
        Vec3 forward;
        Vec3 up;
        Vec3 expectedEuler;  // shortest turn from +z
    };
    const std::vector<Case> cases = {
        {Up, Up, {270, 0, 0}},
        {-Up, Up, {90, 0, 0}},
        {Vec3(0, 3, 0), Up, {270, 0, 0}},
        {Right, Right, {0, 90, 0}},
        {-Forward, Forward, {0, 180, 0}},
        {Forward, Vec3(0, 0, 0), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y << ", "
                                        << c.forward.z << ")");
        const Quat q = LookRotation(c.forward, c.up);
        // Normalising a zero cross product would show up here as NaN.
        EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(Rotate(q, Forward), glm::normalize(c.forward)));
        EXPECT_TRUE(SameRotation(q, Euler(c.expectedEuler)));
    }
}

TEST(MathLookRotation, ZeroForwardIsIdentity) {
    const Quat q = LookRotation(Vec3(0, 0, 0));
    // Compared component by component, since the result must be the exact identity and not its
    // negative or a rounded neighbour.
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
}

// --- Slerp ------------------------------------------------------------------------------------

TEST(MathSlerp, EndsMidpointAndClamping) {
    const Quat a = Euler(0, 0, 0);
    const Quat b = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 1.0f), b));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.25f), Euler(0, 22.5f, 0)));
    // Factors outside 0 to 1 stop at the ends in Slerp. SlerpUnclamped carries on at the same
    // rate: 2.0 gives 2 x 90 = 180 degrees and -0.5 gives -45.
    EXPECT_TRUE(SameRotation(Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, -0.5f), Euler(0, -45, 0)));
    EXPECT_NEAR(glm::length(Slerp(a, b, 0.3f)), 1.0f, 1e-6f);
}

TEST(MathSlerp, TakesTheShorterArc) {
    // 10 and 350 degrees are 20 apart through 0, and the second's quaternion has a negative w.
    EXPECT_TRUE(SameRotation(Slerp(Euler(0, 10, 0), Euler(0, 350, 0), 0.5f), Identity));
    // The sign of a quaternion does not change the path.
    const Quat b = Euler(0, 90, 0);
    // -b is the same rotation as b but has a negative dot product with Identity. Without flipping
    // the sign, the path would take the long way and its middle would be -135 degrees instead of
    // 45.
    EXPECT_TRUE(SameRotation(Slerp(Identity, -b, 0.5f), Euler(0, 45, 0)));
}

// The usual slerp formula divides by the sine of the angle between the inputs, which is almost
// zero for the first pair and zero for the second. Both have to give a finite unit quaternion.
TEST(MathSlerp, NearlyEqualRotationsStayFinite) {
    const Quat a = Euler(0, 30, 0);
    const Quat b = Euler(0, 30.0001f, 0);
    const Quat mid = Slerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(mid, a));
    EXPECT_TRUE(SameRotation(Slerp(a, a, 0.5f), a));
}

// --- RotateTowards ----------------------------------------------------------------------------

TEST(MathRotateTowards, StepsByAtMostTheLimitAndNeverOvershoots) {
    const Quat from = Euler(10, 20, 0);
    const Quat to = Euler(-30, 120, 15);
    const float total = Angle(from, to);
    Quat q = from;
    float previous = total;
    int steps = 0;
    // Ends on exact equality, so it depends on the last step returning the target itself. The cap
    // of 1000 keeps a step that falls short from looping for ever.
    while (!(q == to) && steps < 1000) {
        const Quat next = RotateTowards(q, to, 7.0f);
        EXPECT_LE(Angle(q, next), 7.0f + kAngleTol);
        const float remaining = Angle(next, to);
        EXPECT_LT(remaining, previous);  // always closer, never past
        previous = remaining;
        q = next;
        ++steps;
    }
    EXPECT_TRUE(q == to);  // the last step lands on `to` exactly
    // Each step but the last uses the full 7 degrees. A total of 100, for example, would take 15
    // steps, as 100 / 7 is 14.3.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 7.0f)));
    // Already at the target there is no arc to divide by, and the target comes back unchanged.
    EXPECT_TRUE(RotateTowards(to, to, 5.0f) == to);
}

TEST(MathRotateTowards, LargeZeroAndNegativeLimits) {
    const Quat from = Identity;
    const Quat to = Euler(0, 90, 0);
    EXPECT_TRUE(RotateTowards(from, to, 500.0f) == to);
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 0.0f), from));
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 30.0f), Euler(0, 30, 0)));
    // Negative moves away from `to`, and stops at the opposite rotation.
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, -30.0f), Euler(0, -30, 0)));
    // The start is 90 degrees from `to`, so there are 90 degrees left before the opposite
    // rotation. A limit of -150 is cut to that, which leaves the result 180 away.
    EXPECT_NEAR(Angle(RotateTowards(from, to, -150.0f), to), 180.0f, kAngleTol);
}

// --- Angles -----------------------------------------------------------------------------------

TEST(MathAngle, BetweenRotations) {
    const Quat q = Euler(20, 40, 60);
    // Exact zero, although the dot product of a rounded quaternion with itself need not be exactly
    // 1.
    EXPECT_EQ(Angle(q, q), 0.0f);
    EXPECT_EQ(Angle(q, -q), 0.0f);  // same rotation
    EXPECT_NEAR(Angle(Identity, Euler(0, 90, 0)), 90.0f, kAngleTol);
    EXPECT_NEAR(Angle(Identity, Euler(0, 180, 0)), 180.0f, kAngleTol);
    EXPECT_NEAR(Angle(Identity, Euler(0, 270, 0)), 90.0f, kAngleTol);  // the short way round
    EXPECT_NEAR(Angle(Euler(0, 350, 0), Euler(0, 10, 0)), 20.0f, kAngleTol);
    // Small angles are not swamped by float noise in the dot product.
    EXPECT_NEAR(Angle(Identity, Euler(0, 0.01f, 0)), 0.01f, 1e-5f);
    // Half of 0.02 degrees has a cosine about 1.5e-8 below 1, finer than float can hold there, so
    // an angle taken from the arc cosine of the dot product would be lost. The general q adds
    // rounding in each component.
    EXPECT_NEAR(Angle(q, q * Euler(0.02f, 0, 0)), 0.02f, 1e-4f);
}

TEST(MathAngle, BetweenVectors) {
    struct Case {
        Vec3 a;
        Vec3 b;
        float expected;
    };
    // A vector without a usable direction gives 0 on either side instead of NaN. The two tiny rows
    // bracket the cut-off: a length of 1e-20 counts as none, 1e-6 still gives the true angle.
    const std::vector<Case> cases = {
        {Forward, Right, 90},
        {Forward, -Forward, 180},
        {Forward, Vec3(1, 0, 1), 45},
        {Vec3(2, 0, 0), Vec3(5, 0, 0), 0},
        {Vec3(0, 0, 0), Forward, 0},
        {Forward, Vec3(0, 0, 0), 0},
        {Vec3(1e-20f, 0, 0), Up, 0},   // below the length threshold
        {Vec3(1e-6f, 0, 0), Up, 90},   // small but still a direction
        {Vec3(1, 2, 3), Vec3(-1, -2, -3), 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << ", " << c.a.y << ", " << c.a.z << ") and ("
                                        << c.b.x << ", " << c.b.y << ", " << c.b.z << ")");
        EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-3f);
    }
}

TEST(MathAngle, ParallelVectorsGiveExactlyZero) {
    // Callers tell "exactly 0" apart from "a little": scaled copies of one direction must not
    // pick up rounding noise.
    for (float k : {0.3f, 1.0f, 7.25f, 1e-3f, 123.456f}) {
        EXPECT_EQ(Angle(Forward, Forward * k), 0.0f) << k;
        EXPECT_EQ(Angle(Right * k, Right), 0.0f) << k;
    }
    // The counterpart to the exact zeros: about 0.057 degrees is a real difference and must not be
    // rounded away.
    EXPECT_GT(Angle(Forward, Vec3(1e-3f, 0, 1)), 0.0f);
}

// --- MoveTowards ------------------------------------------------------------------------------

TEST(MathMoveTowards, VectorStepsArriveExactlyAndNegativeMovesAway) {
    const Vec3 a(1, 2, 3);
    const Vec3 b(4, 6, 3);  // 5 away
    // The offset is (3, 4, 0) with length 5, so a step of 2 covers two fifths of it: (1.2, 1.6,
    // 0).
    EXPECT_TRUE(Near(MoveTowards(a, b, 2.0f), Vec3(1 + 1.2f, 2 + 1.6f, 3)));
    EXPECT_TRUE(MoveTowards(a, b, 5.0f) == b);
    EXPECT_TRUE(MoveTowards(a, b, 100.0f) == b);
    EXPECT_TRUE(MoveTowards(a, b, 0.0f) == a);
    // A negative step goes back along the same line: (1, 2, 3) minus (3, 4, 0).
    EXPECT_TRUE(Near(MoveTowards(a, b, -5.0f), Vec3(-2, -2, 3)));
    // With no distance there is no direction to move away in, so the point stays put.
    EXPECT_TRUE(MoveTowards(b, b, -1.0f) == b);

    // Repeated steps close in by the step each time, never pass the target and end on it.
    Vec3 p = a;
    float remaining = 5.0f;
    for (int i = 0; i < 10; ++i) {
        p = MoveTowards(p, b, 0.7f);
        const float now = glm::length(b - p);
        // Seven steps of 0.7 cover 4.9, the eighth closes the last 0.1, and the remaining two must
        // stay at zero distance.
        EXPECT_NEAR(now, std::max(0.0f, remaining - 0.7f), 1e-5f);
        // The cross product is zero as long as the point lies on the line through a and b.
        // Together with the shrinking distance, that keeps it between them.
        EXPECT_NEAR(glm::length(glm::cross(p - a, b - a)), 0.0f, 1e-4f);  // stays on the segment
        remaining = now;
    }
    EXPECT_TRUE(p == b);
    EXPECT_TRUE(Arrived(p, b));
}

TEST(MathMoveTowards, Float) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The step is measured towards the target whatever its direction, so 10 to 0 by 3 gives 7 and
    // by -3 gives 13. With current and target equal, a negative step changes nothing, as in the
    // vector form.
    const std::vector<Case> cases = {
        {0, 10, 3, 3},   {0, 10, 10, 10}, {0, 10, 30, 10}, {10, 0, 3, 7},
        {0, 10, -3, -3}, {10, 0, -3, 13}, {5, 5, 1, 5},    {5, 5, -1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
}

TEST(MathArrived, StrictlyBelowTheThreshold) {
    const Vec3 a(10, 20, 30);
    EXPECT_TRUE(Arrived(a, a));
    // This check and the next bracket the arrival distance: 0.9e-5 counts as arrived, 1.1e-5 does
    // not.
    EXPECT_TRUE(Arrived(Vec3(0, 0, 0), Vec3(0.9e-5f, 0, 0)));
    EXPECT_FALSE(Arrived(Vec3(0, 0, 0), Vec3(1.1e-5f, 0, 0)));
    EXPECT_FALSE(Arrived(Vec3(0, 0, 0), Vec3(0, 1e-3f, 0)));
    // The squared length without a root: 9 + 16 + 0 = 25.
    EXPECT_FLOAT_EQ(SqrDistance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 25.0f);
}

// --- Repeat / PingPong ------------------------------------------------------------------------

TEST(MathRepeat, WrapsIntoRange) {
    struct Case {
        float t, length, expected;
    };
    // Negative input wraps up into the range instead of keeping its sign as fmod would: -0.5 in 2
    // gives 1.5, and -4.5 gives -4.5 + 6 = 1.5.
    const std::vector<Case> cases = {
        {0, 2, 0}, {1.5f, 2, 1.5f}, {2, 2, 0}, {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {-2, 2, 0}, {-4.5f, 2, 1.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.expected) << c.t << " in " << c.length;
    // Tiny negatives round onto the top end, not below 0.
    const float r = Repeat(-1e-9f, 1.0f);
    EXPECT_GE(r, 0.0f);
    // The top end is allowed because 1 - 1e-9 rounds to 1.0f. Callers that scale the result to an
    // index must allow for a value equal to the length.
    EXPECT_LE(r, 1.0f);
}

TEST(MathPingPong, BouncesBetweenZeroAndLength) {
    struct Case {
        float t, length, expected;
    };
    // One full cycle is twice the length: with length 2 the value climbs to 2, falls back to 1 at
    // t = 3 and reaches 0 at t = 4. Negative input mirrors positive input, so -3 gives the same 1
    // as 3.
    const std::vector<Case> cases = {
        {0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {-3, 2, 1}, {0.5f, 1, 0.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PingPong(c.t, c.length), c.expected) << c.t << " in " << c.length;
    // One length back from 0 lands on the top.
    for (float s : {0.25f, 1.0f, 3.7f, 100.0f}) EXPECT_FLOAT_EQ(PingPong(-s, s), s) << s;
}

// --- RoundToInt -------------------------------------------------------------------------------

TEST(MathRoundToInt, HalvesGoToEven) {
    struct Case {
        float value;
        int expected;
    };
    const std::vector<Case> cases = {
        {0.0f, 0},   {0.5f, 0},    {1.5f, 2},    {2.5f, 2},    {3.5f, 4},   {4.5f, 4},
        {-0.5f, 0},  {-1.5f, -2},  {-2.5f, -2},  {-3.5f, -4},  {2.4999f, 2}, {2.5001f, 3},
        {-2.6f, -3}, {-2.4f, -2},  {1.0f, 1},    {-7.0f, -7},
        {0.49999997f, 0},           // largest float below 0.5: adding 0.5 first would give 1
        {8388609.0f, 8388609},      // odd integer where adding 0.5 rounds up to the next even
        {4194304.5f, 4194304},      {4194305.5f, 4194306},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

// Converting a value outside the range of int is undefined in C++, so the limits have to be
// applied before the cast. NaN has no nearest integer and is mapped to 0.
TEST(MathRoundToInt, SaturatesAndMapsNaNToZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const float inf = std::numeric_limits<float>::infinity();
    struct FloatCase {
        float value;
        int expected;
    };
    // Float has no value for 2147483647: the neighbours are 2147483520 and 2147483648. The first
    // must pass through unchanged and the second must saturate.
    const std::vector<FloatCase> floats = {
        {3e9f, kMax},         {-3e9f, kMin},        {2147483648.0f, kMax}, {-2147483648.0f, kMin},
        {1e30f, kMax},        {-1e30f, kMin},       {inf, kMax},           {-inf, kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {2147483520.0f, 2147483520},  // largest float below 2^31
    };
    for (const FloatCase& c : floats) EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;

    struct DoubleCase {
        double value;
        int expected;
    };
    // Double holds fractions next to the limits, so rounding and saturation meet here.
    // 2147483647.5 ties to the even 2147483648, which is out of range and becomes kMax, while
    // -2147483647.5 ties to -2147483648, which is kMin itself.
    const std::vector<DoubleCase> doubles = {
        {2.5, 2},
        {-2.5, -2},
        {0.49999999999999994, 0},
        {2147483646.5, 2147483646},
        {2147483647.4, kMax},
        {2147483647.5, kMax},
        {-2147483647.5, kMin},
        {-2147483648.5, kMin},
        {1e300, kMax},
        {-1e300, kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1.0000000001e9, 1000000000},
    };
    for (const DoubleCase& c : doubles) EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

// --- Lerp family ------------------------------------------------------------------------------

TEST(MathLerp, ClampsTheFactor) {
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    // The ends may be given in descending order: 10 + (0 - 10) x 0.25 = 7.5.
    EXPECT_FLOAT_EQ(Lerp(10.0f, 0.0f, 0.25f), 7.5f);
    EXPECT_TRUE(Near(Lerp(Vec3(0, 0, 0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3)));
    EXPECT_TRUE(Near(Lerp(Vec3(0, 0, 0), Vec3(2, 4, 6), 3.0f), Vec3(2, 4, 6)));
    EXPECT_TRUE(Near(Lerp(Vec3(0, 0, 0), Vec3(2, 4, 6), -3.0f), Vec3(0, 0, 0)));

    EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
    // Descending ends work here too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
    EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, -5.0f), 0.0f);
    // Equal ends would mean dividing by zero, so the result is 0 whether or not the value lies on
    // them.
    EXPECT_FLOAT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(InverseLerp(3.0f, 3.0f, 7.0f), 0.0f);

    EXPECT_FLOAT_EQ(Clamp01(-0.1f), 0.0f);
    EXPECT_FLOAT_EQ(Clamp01(0.4f), 0.4f);
    EXPECT_FLOAT_EQ(Clamp01(1.1f), 1.0f);
}

}  // namespace
}  // namespace scoop
