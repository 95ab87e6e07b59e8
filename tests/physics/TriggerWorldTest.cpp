#include "engine/physics/TriggerWorld.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.h"

namespace scoop {

// Readable failure messages.
void PrintTo(const TriggerEvent& e, std::ostream* os) {
    // Indexed by the numeric value of Kind, so the names must stay in the order of that enum. The
    // function sits outside the unnamed namespace because gtest finds PrintTo through the
    // namespace of TriggerEvent.
    const char* names[] = {"Exit", "Enter", "Stay"};
    *os << names[static_cast<int>(e.kind)] << "(" << e.self << "," << e.other << ")";
}

namespace {

using Kind = TriggerEvent::Kind;
using Events = std::vector<TriggerEvent>;

// glm's quaternion constructor takes w first, so this is the identity.
const glm::quat NoRotation{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec3 Unit{1.0f};

// A positive angle turns +z towards +x: 90 degrees takes (0, 0, 2) to (2, 0, 0).
glm::quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// Both sides of one contact, in the order Step reports them when a registered before b.
Events Both(Kind kind, ColliderId a, ColliderId b) {
    return {{kind, a, b}, {kind, b, a}};
}

void Place(TriggerWorld& world, ColliderId id, glm::vec3 position, glm::quat rotation = NoRotation,
           glm::vec3 scale = Unit) {
    world.SetTransform(id, position, rotation, scale);
}

// A trigger box (1) and a plain sphere (2) touching at the box's +x face, already entered.
void Touch(TriggerWorld& w) {
    // The box reaches x = 1 and the sphere starts at 0.5, so they overlap by half a unit. The box
    // is not placed and stays at the origin.
    w.AddBox(1, true, glm::vec3(0.0f), glm::vec3(2.0f));
    w.AddSphere(2, false, glm::vec3(0.0f), 1.0f);
    Place(w, 2, {1.5f, 0.0f, 0.0f});
    // This step uses up the enter, so the caller's next step starts from an existing contact. A
    // failure here returns from Touch only, not from the calling test.
    ASSERT_EQ(w.Step(), Both(Kind::Enter, 1, 2));
}

class TouchingPair : public ::testing::Test {
protected:
    void SetUp() override { Touch(world); }
    TriggerWorld world;
};

TEST(TriggerWorld, OneSideMovingThroughTheOtherGivesEnterStaysExitOnBothSides) {
    struct Case {
        const char* name;
        bool moveTrigger;
    };
    for (const Case& c : {Case{"trigger box moves", true}, Case{"plain sphere moves", false}}) {
        SCOPED_TRACE(c.name);
        TriggerWorld world;
        world.AddBox(1, true, glm::vec3(0.0f), glm::vec3(2.0f));
        world.AddSphere(2, false, glm::vec3(0.0f), 1.0f);
        ColliderId mover = c.moveTrigger ? 1 : 2;
        ColliderId still = c.moveTrigger ? 2 : 1;
        Place(world, still, glm::vec3(0.0f));

        // Centres closer than 2 along x overlap (half box 1 + radius 1); no step lands on 2.
        bool wasOverlapping = false;
        int enters = 0;
        int exits = 0;
        for (int i = 0; i <= 41; ++i) {
            // x runs from -5.1 to 5.15. The enter falls on -1.85 (i = 13), the exit on 2.15 (i =
            // 29), and the steps between them are stays. The odd start keeps x at least 0.1 away
            // from the border at 2, where rounding could decide.
            float x = -5.1f + 0.25f * static_cast<float>(i);
            Place(world, mover, {x, 0.0f, 0.0f});
            bool overlapping = std::fabs(x) < 2.0f;
            Events expected;
            if (overlapping && !wasOverlapping) {
                expected = Both(Kind::Enter, 1, 2);
                ++enters;
            } else if (overlapping) {
                expected = Both(Kind::Stay, 1, 2);
            } else if (wasOverlapping) {
                expected = Both(Kind::Exit, 1, 2);
                ++exits;
            }
            ASSERT_EQ(world.Step(), expected) << "x = " << x;
            EXPECT_EQ(world.Overlaps(1, 2), overlapping);
            // The question must have the same answer whichever id comes first.
            EXPECT_EQ(world.Overlaps(2, 1), overlapping);
            wasOverlapping = overlapping;
        }
        // The counts prove that the sweep really passed through the contact once, so the
        // comparisons above were not all between empty lists.
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(exits, 1);
    }
}

TEST(TriggerWorld, EndingOneSideGivesExit) {
    struct Case {
        const char* name;
        std::function<void(TriggerWorld&)> act;
        Events expected;
    };
    // A removed side is gone: only the survivor hears the exit.
    const Case cases[] = {
        {"remove the trigger", [](TriggerWorld& w) { w.Remove(1); }, {{Kind::Exit, 2, 1}}},
        {"remove the plain collider", [](TriggerWorld& w) { w.Remove(2); }, {{Kind::Exit, 1, 2}}},
        {"disable the trigger", [](TriggerWorld& w) { w.SetEnabled(1, false); }, Both(Kind::Exit, 1, 2)},
        {"disable the plain collider", [](TriggerWorld& w) { w.SetEnabled(2, false); },
         Both(Kind::Exit, 1, 2)},
        {"trigger becomes plain", [](TriggerWorld& w) { w.SetIsTrigger(1, false); }, Both(Kind::Exit, 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerWorld w;
        Touch(w);
        c.act(w);
        // The change itself reports nothing; the exit is delivered by the next step.
        EXPECT_EQ(w.Step(), c.expected);
        EXPECT_FALSE(w.Overlaps(1, 2));
        // An exit is reported once, after which the pair is forgotten.
        EXPECT_TRUE(w.Step().empty());
    }
}

TEST_F(TouchingPair, ReenablingGivesEnterAgain) {
    world.SetEnabled(2, false);
    EXPECT_EQ(world.Step(), Both(Kind::Exit, 1, 2));
    world.SetEnabled(2, true);
    // The sphere kept its place while disabled, so it touches at once, and this is a new contact,
    // not a stay.
    EXPECT_EQ(world.Step(), Both(Kind::Enter, 1, 2));
    EXPECT_EQ(world.Step(), Both(Kind::Stay, 1, 2));
}

TEST_F(TouchingPair, ReplacingASideBetweenStepsEndsTheOldContact) {
    // The new collider reuses the id; it is still a different collider and must not inherit a Stay.
    world.Remove(2);
    world.AddSphere(2, false, glm::vec3(0.0f), 1.0f);
    Place(world, 2, {1.5f, 0.0f, 0.0f});
    // Just one exit, because the old collider 2 is gone and cannot hear its own. The new one then
    // enters on both sides.
    EXPECT_EQ(world.Step(), (Events{{Kind::Exit, 1, 2}, {Kind::Enter, 1, 2}, {Kind::Enter, 2, 1}}));

    // Switched off and on between two steps, the collider ends up as it was, but the contact is
    // still broken. Here both sides exist and both hear the exit, so four events come, exits
    // first.
    world.SetEnabled(1, false);
    world.SetEnabled(1, true);
    Events expected = Both(Kind::Exit, 1, 2);
    for (const TriggerEvent& e : Both(Kind::Enter, 1, 2)) {
        expected.push_back(e);
    }
    EXPECT_EQ(world.Step(), expected);
}

TEST_F(TouchingPair, SwitchingTriggerKeepsContactsThatStillQualify) {
    world.AddSphere(3, true, glm::vec3(0.0f), 1.0f);
    // Sphere 3 touches the box from the other side. It is 3 away from sphere 2 and their radii add
    // up to 2, so there is no 2-3 contact to add events.
    Place(world, 3, {-1.5f, 0.0f, 0.0f});
    ASSERT_EQ(world.Step().size(), 4u);  // stay 1-2, enter 1-3
    // 1 turns plain: 1-2 is now plain against plain, 1-3 still has a trigger.
    world.SetIsTrigger(1, false);
    EXPECT_EQ(world.Step(),
              (Events{{Kind::Exit, 1, 2}, {Kind::Exit, 2, 1}, {Kind::Stay, 1, 3}, {Kind::Stay, 3, 1}}));
}

TEST(TriggerWorld, EventsNeedATriggerOnAtLeastOneSide) {
    struct Case {
        bool firstIsTrigger;
        bool secondIsTrigger;
        bool reports;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                          Case{true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "triggers " << c.firstIsTrigger << c.secondIsTrigger);
        TriggerWorld world;
        world.AddBox(1, c.firstIsTrigger, glm::vec3(0.0f), glm::vec3(2.0f));
        world.AddSphere(2, c.secondIsTrigger, glm::vec3(0.0f), 1.0f);
        Place(world, 2, {0.5f, 0.0f, 0.0f});
        // A pair of two triggers is still one contact: each side gets one event, as with a single
        // trigger.
        EXPECT_EQ(world.Step(), c.reports ? Both(Kind::Enter, 1, 2) : Events{});
        EXPECT_EQ(world.Step(), c.reports ? Both(Kind::Stay, 1, 2) : Events{});
        EXPECT_EQ(world.Overlaps(1, 2), c.reports);
    }
}

TEST(TriggerWorld, PlainPairStartsReportingWhenOneSideBecomesATrigger) {
    TriggerWorld world;
    world.AddBox(1, false, glm::vec3(0.0f), glm::vec3(2.0f));
    world.AddSphere(2, false, glm::vec3(0.0f), 1.0f);
    // The pair already overlaps here but is not reported, so the step after the change must give
    // an enter and not a stay.
    EXPECT_TRUE(world.Step().empty());
    world.SetIsTrigger(2, true);
    EXPECT_EQ(world.Step(), Both(Kind::Enter, 1, 2));
}

// Every case puts collider 1 (a trigger) and collider 2 (plain) close together; bounds
// overlapping must not be enough.
TEST(TriggerWorld, OverlapIsExactForRotatedScaledAndOffsetShapes) {
    struct Shape {
        // Chooses between AddBox and AddSphere, and with that how size is read.
        bool box;
        glm::vec3 center;
        glm::vec3 size;  // box: full size; sphere: x is the radius
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // NearMiss: apart, though their world bounds meet.
    enum Result { Overlap, Apart, NearMiss };
    struct Case {
        const char* name;
        Shape trigger;
        Shape other;
        Result result;
    };
    // Points straight out of the corner (1, 1, 1), so the factor used with it is the sphere's
    // distance from that corner. With radius 0.5, 0.52 misses and 0.49 hits. At 0.52 the sphere's
    // bounds still start at 0.8, inside the box's.
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1.0f));
    const Shape box2{true, {}, glm::vec3(2.0f), {}, NoRotation, Unit};
    auto sphere = [](float radius, glm::vec3 at, glm::vec3 scale = Unit) {
        return Shape{false, {}, glm::vec3(radius), at, NoRotation, scale};
    };
    auto box = [](glm::vec3 size, glm::vec3 at, glm::quat rotation = NoRotation, glm::vec3 scale = Unit,
                  glm::vec3 center = {}) { return Shape{true, center, size, at, rotation, scale}; };
    // Pairs of cases bracket a border closely, so a small error in size or place changes a result.
    // For the rotated face, the sphere's centre is 1.70 out along the diagonal: less its radius of
    // 0.6 that leaves 1.10, and the face is at 1. The sphere scaled by (1, 3, -2) has radius 1.5,
    // so at 2.45 it reaches 0.95, inside the face, and at 2.55 it stops at 1.05.
    const Case cases[] = {
        {"sphere off a box corner", box2, sphere(0.5f, Unit + diagonal * 0.52f), NearMiss},
        {"sphere into a box corner", box2, sphere(0.5f, Unit + diagonal * 0.49f), Overlap},
        {"sphere just off a face", box2, sphere(0.5f, {1.505f, 0, 0}), Apart},
        {"sphere just into a face", box2, sphere(0.5f, {1.495f, 0, 0}), Overlap},
        // Where the unrotated box's corner would reach the sphere, the rotated box's face does not.
        {"rotated box face", box(glm::vec3(2.0f), {}, AboutY(45.0f)), sphere(0.6f, {1.2f, 0, 1.2f}),
         NearMiss},
        // The rotated corner reaches to x = 1.414.
        {"rotated box corner", box(glm::vec3(2.0f), {}, AboutY(45.0f)), sphere(0.3f, {1.6f, 0, 0}), Overlap},
        {"scaled box, inside", box(Unit, {}, NoRotation, {4, 1, 1}), sphere(0.5f, {2.49f, 0, 0}), Overlap},
        {"scaled box, outside", box(Unit, {}, NoRotation, {4, 1, 1}), sphere(0.5f, {2.51f, 0, 0}), Apart},
        {"negatively scaled box", box(Unit, {}, NoRotation, {-4, 1, 1}), sphere(0.5f, {2.49f, 0, 0}),
         Overlap},
        // Centre (1,0,0) under scale 2 sits at x = 2, the box spans x 1 to 3.
        {"scaled centre, far side", box(Unit, {}, NoRotation, glm::vec3(2.0f), {1, 0, 0}),
         sphere(0.5f, {3.45f, 0, 0}), Overlap},
        {"scaled centre, near side", box(Unit, {}, NoRotation, glm::vec3(2.0f), {1, 0, 0}),
         sphere(0.5f, {0.45f, 0, 0}), Apart},
        // Centre (0,0,2) turned 90 degrees about y lands at x = 2.
        {"rotated centre", box(Unit, {}, AboutY(90.0f), Unit, {0, 0, 2}), sphere(0.5f, {2.0f, 0, 0.95f}),
         Overlap},
        {"sphere scaled by its largest axis, inside", box2, sphere(0.5f, {2.45f, 0, 0}, {1, 3, -2}), Overlap},
        {"sphere scaled by its largest axis, outside", box2, sphere(0.5f, {2.55f, 0, 0}, {1, 3, -2}), Apart},
        // A box turned 45 degrees about y with its centre on the xz diagonal: its edge faces the
        // other box's corner; they touch below p = 1.707, their bounds until p = 2.414.
        {"box edge off a box corner", box2, box(glm::vec3(2.0f), {1.75f, 0, 1.75f}, AboutY(45.0f)), NearMiss},
        {"box edge into a box corner", box2, box(glm::vec3(2.0f), {1.68f, 0, 1.68f}, AboutY(45.0f)), Overlap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerWorld world;
        // The shape is added first, because SetTransform on an unknown id is only logged and
        // places nothing.
        auto add = [&world](ColliderId id, bool isTrigger, const Shape& s) {
            if (s.box) {
                world.AddBox(id, isTrigger, s.center, s.size);
            } else {
                world.AddSphere(id, isTrigger, s.center, s.size.x);
            }
            world.SetTransform(id, s.position, s.rotation, s.scale);
        };
        add(1, true, c.trigger);
        add(2, false, c.other);
        // Guards the case itself: if the bounds did not meet, a test of bounds alone would also
        // report nothing and the case would prove little.
        if (c.result == NearMiss) {
            Aabb a = world.WorldBounds(1);
            Aabb b = world.WorldBounds(2);
            bool boundsMeet = glm::all(glm::lessThan(a.min, b.max)) && glm::all(glm::lessThan(b.min, a.max));
            EXPECT_TRUE(boundsMeet) << "case does not test exactness";
        }
        EXPECT_EQ(world.Step(), c.result == Overlap ? Both(Kind::Enter, 1, 2) : Events{});
    }
}

// Two boxes overlapping slightly, then one turned a little and moved 1 cm: now 5 mm apart (by a
// separating-axis test): the contact Bullet kept from the first step must not count.
// A pair that lies still is not looked at again; whatever changes either side (place, size,
// scale) is, at the next step. The sphere sits off the box's edge, so that every change here
// leaves the bounds overlapping and only the exact test sees them part. A third collider
// moving next to the pair changes nothing.
TEST(TriggerWorld, AStillPairStaysUntilEitherSideChanges) {
    struct Case {
        const char* change;
        std::function<void(TriggerWorld&)> apply;
        Kind then;
    };
    const Case cases[] = {
        {"nothing", [](TriggerWorld&) {}, Kind::Stay},
        {"the sphere moved off", [](TriggerWorld& w) { Place(w, 2, {1.75f, 1.75f, 0.0f}); }, Kind::Exit},
        {"the box shrank", [](TriggerWorld& w) { w.SetBox(1, glm::vec3(0.0f), glm::vec3(1.6f)); }, Kind::Exit},
        {"the sphere shrank", [](TriggerWorld& w) { w.SetSphere(2, glm::vec3(0.0f), 0.7f); }, Kind::Exit},
        {"the box was scaled down", [](TriggerWorld& w) { Place(w, 1, glm::vec3(0.0f), NoRotation, glm::vec3(0.8f)); },
         Kind::Exit},
        {"the sphere's centre moved off", [](TriggerWorld& w) { w.SetSphere(2, {0.15f, 0.15f, 0.0f}, 1.0f); },
         Kind::Exit},
    };
    const auto ofThePair = [](const Events& events) {
        Events pair;
        for (const TriggerEvent& e : events) {
            if ((e.self == 1 && e.other == 2) || (e.self == 2 && e.other == 1)) pair.push_back(e);
        }
        return pair;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TriggerWorld world;
        world.AddBox(1, true, glm::vec3(0.0f), glm::vec3(2.0f));
        world.AddSphere(2, false, glm::vec3(0.0f), 1.0f);
        Place(world, 2, {1.6f, 1.6f, 0.0f});
        ASSERT_EQ(world.Step(), Both(Kind::Enter, 1, 2));
        world.AddSphere(3, false, glm::vec3(0.0f), 0.4f);
        for (int step = 0; step < 5; ++step) {
            Place(world, 3, {-1.0f + 0.5f * static_cast<float>(step), 1.3f, 0.0f});
            EXPECT_EQ(ofThePair(world.Step()), Both(Kind::Stay, 1, 2)) << "step " << step;
        }
        c.apply(world);
        EXPECT_EQ(ofThePair(world.Step()), Both(c.then, 1, 2));
    }
}

// Two boxes overlapping slightly, then one turned a little and moved 1 cm: now 5 mm apart (by a
// separating-axis test): the contact Bullet kept from the first step must not count.
TEST(TriggerWorld, ContactPointsFromTheLastStepDoNotCount) {
    TriggerWorld world;
    world.AddBox(1, true, glm::vec3(0.0f), {2.0f, 1.0f, 3.0f});
    world.AddBox(2, false, glm::vec3(0.0f), {1.67124677f, 0.8f, 1.6f});
    Place(world, 1, glm::vec3(0.0f), glm::quat(-0.106811725f, -0.706026375f, -0.137629658f, 0.686422765f));
    Place(world, 2, {-2.52330494f, 0.321393281f, 1.58347964f},
          glm::quat(-0.0779430568f, -0.184864417f, -0.951527953f, 0.233119488f));
    // Both poses go through the same world. Without this first contact the second step would have
    // nothing left over to be misled by.
    ASSERT_EQ(world.Step(), Both(Kind::Enter, 1, 2));
    Place(world, 2, {-2.51358867f, 0.32336396f, 1.58217216f},
          glm::quat(-0.0868066028f, -0.180565149f, -0.951172709f, 0.234800741f));
    EXPECT_EQ(world.Step(), Both(Kind::Exit, 1, 2));
}

// Registered as 30, 10, 20, 40, then 5. Step one: 30 (trigger box) touches 10 and 40, 20
// (trigger sphere) touches 10. Step two: 30 moves off both onto 5; 20 and 10 stay.
Events RunSimultaneousScenario(TriggerWorld& world) {
    // The ids are deliberately out of numeric order, so the result shows whether events follow
    // registration or id. In the first step 20 starts at x = 2 and misses box 30, which ends at 1.
    // In the second, 30 covers z from 1.5 to 3.5: it meets 5, which starts at 3, and clears 40,
    // which ends at 1.
    world.AddBox(30, true, glm::vec3(0.0f), glm::vec3(2.0f));
    world.AddSphere(10, false, glm::vec3(0.0f), 1.0f);
    world.AddSphere(20, true, glm::vec3(0.0f), 1.0f);
    world.AddBox(40, false, glm::vec3(0.0f), glm::vec3(2.0f));
    Place(world, 30, {0, 0, 0});
    Place(world, 10, {1.5f, 0, 0});
    Place(world, 20, {3.0f, 0, 0});
    Place(world, 40, {-1.5f, 0, 0});
    Events all = world.Step();
    world.AddSphere(5, false, glm::vec3(0.0f), 1.0f);
    Place(world, 5, {-1.5f, 0, 4.0f});
    Place(world, 30, {-1.5f, 0, 2.5f});
    const Events& second = world.Step();
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

TEST(TriggerWorld, SimultaneousEventsComeExitsEntersStaysInRegistrationOrder) {
    // Within a step events are sorted by kind, then by when self was registered, then by when
    // other was. So 30 comes before 10, and for self 10 the other side is 30 before 20.
    const Events expected = {
        {Kind::Enter, 30, 10},
        {Kind::Enter, 30, 40},
        {Kind::Enter, 10, 30},
        {Kind::Enter, 10, 20},
        {Kind::Enter, 20, 10},
        {Kind::Enter, 40, 30},
        // second step
        {Kind::Exit, 30, 10},
        {Kind::Exit, 30, 40},
        {Kind::Exit, 10, 30},
        {Kind::Exit, 40, 30},
        {Kind::Enter, 30, 5},
        {Kind::Enter, 5, 30},
        {Kind::Stay, 10, 20},
        {Kind::Stay, 20, 10},
    };
    TriggerWorld plain;
    EXPECT_EQ(RunSimultaneousScenario(plain), expected);

    // Bullet's proxy ids, pair hash and manifold order all differ after this history; our
    // slots are reused in a different order too.
    TriggerWorld churned;
    // The 37 spheres are spread over 1.8 units with radius 1, so they all overlap one another and
    // fill the world with contacts. At y = 50 they are far from the scenario.
    for (ColliderId id = 1000; id < 1037; ++id) {
        churned.AddSphere(id, id % 2 == 0, glm::vec3(0.0f), 1.0f);
        Place(churned, id, {static_cast<float>(id % 7) * 0.3f, 50.0f, 0});
    }
    churned.Step();
    // Takes away the even ids, which are all the triggers, and leaves plain spheres that report
    // nothing among themselves.
    for (ColliderId id = 1000; id < 1037; id += 2) {
        churned.Remove(id);
    }
    // Delivers the exits of the removed triggers here, so they do not appear in the scenario's
    // first list.
    churned.Step();
    EXPECT_EQ(RunSimultaneousScenario(churned), expected);
}

TEST(TriggerWorld, WorldBoundsFollowTheLatestTransformAndShape) {
    TriggerWorld world;
    world.AddBox(1, true, {1, 0, 0}, {2, 4, 6});
    // 90 degrees about z: local x turns to y, local y to -x.
    Place(world, 1, {10, 0, 0}, AboutZ(90.0f));
    world.AddSphere(2, false, {0, 1, 0}, 0.5f);
    Place(world, 2, {0, 0, 5}, NoRotation, {2, -3, 1});

    auto expectBounds = [&world](ColliderId id, glm::vec3 min, glm::vec3 max) {
        Aabb b = world.WorldBounds(id);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.min[i], min[i], 1e-5f) << "collider " << id << " min " << i;
            EXPECT_NEAR(b.max[i], max[i], 1e-5f) << "collider " << id << " max " << i;
        }
    };
    // The box's centre (1, 0, 0) turns to (0, 1, 0) and lands at (10, 1, 0), and its half sizes 1
    // and 2 swap between x and y.
    expectBounds(1, {8, 0, -3}, {12, 2, 3});
    // The centre's y is scaled by -3 to -3, and the radius grows by the largest scale without its
    // sign: 0.5 x 3 = 1.5.
    expectBounds(2, {-1.5f, -4.5f, 3.5f}, {1.5f, -1.5f, 6.5f});

    // Only the shapes change. The transforms set earlier still apply, and no Step is needed before
    // the bounds are read.
    world.SetBox(1, {0, 0, 0}, {2, 2, 2});
    world.SetSphere(2, {0, 0, 0}, 1.0f);
    expectBounds(1, {9, -1, -1}, {11, 1, 1});
    expectBounds(2, {-3, -3, 2}, {3, 3, 8});
}

TEST(TriggerWorld, ChangesMadeWhileApartOrDisabledTakeEffectAtTheNextStep) {
    TriggerWorld world;
    world.AddBox(1, true, glm::vec3(0.0f), glm::vec3(2.0f));
    world.AddSphere(2, false, glm::vec3(0.0f), 0.5f);
    Place(world, 2, {3, 0, 0});
    EXPECT_TRUE(world.Step().empty());

    // The sphere at x = 3 now reaches back to 0.5, past the box's face at 1, without having moved.
    world.SetSphere(2, glm::vec3(0.0f), 2.5f);
    EXPECT_EQ(world.Step(), Both(Kind::Enter, 1, 2));
    // Moves the box by its local centre alone: it now spans x from -6 to -4, clear of the sphere.
    world.SetBox(1, {-5, 0, 0}, glm::vec3(2.0f));
    EXPECT_EQ(world.Step(), Both(Kind::Exit, 1, 2));

    // Moved while disabled: enabling places it where it was last put.
    world.SetEnabled(2, false);
    Place(world, 2, {-5, 0, 3});
    // Still disabled, so the new place in contact with the box reports nothing yet.
    EXPECT_TRUE(world.Step().empty());
    world.SetEnabled(2, true);
    EXPECT_EQ(world.Step(), Both(Kind::Enter, 1, 2));
}

TEST(TriggerWorld, MisuseIsLoggedAndChangesNothing) {
    TriggerWorld world;
    world.AddSphere(1, true, glm::vec3(0.0f), 1.0f);
    LogCapture log;
    // Five misuses follow, one log line each: an id in use, id 0, a box size for a sphere, and two
    // calls for an unknown id.
    world.AddBox(1, false, glm::vec3(0.0f), glm::vec3(100.0f));
    world.AddBox(0, true, glm::vec3(0.0f), glm::vec3(1.0f));
    world.SetBox(1, glm::vec3(0.0f), glm::vec3(100.0f));
    world.SetTransform(9, glm::vec3(0.0f), NoRotation, Unit);
    world.Remove(9);
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_TRUE(log.Contains("collider 9 does not exist"));
    EXPECT_TRUE(log.Contains("collider 1 already exists"));
    EXPECT_FALSE(world.Contains(0));
    // The sphere still ends at 1. Had either call with size 100 taken effect, the bounds would
    // reach 50.
    EXPECT_NEAR(world.WorldBounds(1).max.x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace scoop
