// The drag pad: one shared state for every pointer, as the UI routes the events to it.

#include "tests/driving/DrivingFixture.h"

namespace scoop::drivingtest {
namespace {

using TouchPadTest = DrivingTest;

TEST_F(TouchPadTest, DirectionIsAUnitVectorFromThePressPointOrZero) {
    Build(Ground());
    Press(Vec2(300.0f, 300.0f));
    EXPECT_TRUE(pad->GetTouch());
    EXPECT_EQ(pad->GetDirection(), Vec2(0.0f)) << "held without moving";

    struct Case {
        Vec2 finger;
        Vec2 direction;
    };
    const Case cases[] = {
        {{300.0f, 301.0f}, {0.0f, 1.0f}},   // a short drag
        {{300.0f, 1300.0f}, {0.0f, 1.0f}},  // a long one the same way
        {{330.0f, 260.0f}, {0.6f, -0.8f}},
        {{300.0f, 300.0f}, {0.0f, 0.0f}},  // back onto the press point
    };
    for (const Case& c : cases) {
        pad->OnDrag(PointerEvent{0, c.finger, Vec2(300.0f), {}});
        EXPECT_NEAR(pad->GetDirection().x, c.direction.x, 1e-6f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(pad->GetDirection().y, c.direction.y, 1e-6f) << c.finger.x << "," << c.finger.y;
        EXPECT_TRUE(pad->GetTouch());
    }

    pad->OnDrag(PointerEvent{0, Vec2(400.0f, 300.0f), Vec2(300.0f), {}});
    Release();
    EXPECT_FALSE(pad->GetTouch());
    EXPECT_EQ(pad->GetDirection(), Vec2(0.0f));
    // A new press keeps the zero of the release until the finger moves.
    Press(Vec2(700.0f, 700.0f));
    EXPECT_EQ(pad->GetDirection(), Vec2(0.0f));
    pad->OnDrag(PointerEvent{0, Vec2(690.0f, 700.0f), Vec2(700.0f), {}});
    EXPECT_EQ(pad->GetDirection(), Vec2(-1.0f, 0.0f));
}

TEST_F(TouchPadTest, EveryFingerActsOnTheOneSharedState) {
    Build(Ground());
    auto queue = [&](PointerInput::Kind kind, int id, Vec2 at) {
        engine.QueuePointer(PointerInput{kind, id, at});
    };
    using K = PointerInput::Kind;
    queue(K::Down, 1, {540.0f, 400.0f});
    queue(K::Move, 1, {540.0f, 600.0f});
    engine.Step(kStep);
    EXPECT_EQ(pad->GetDirection(), Vec2(0.0f, 1.0f));

    // A second finger moves the press point to itself and keeps the first one's direction.
    queue(K::Down, 2, {700.0f, 400.0f});
    engine.Step(kStep);
    EXPECT_EQ(pad->GetDirection(), Vec2(0.0f, 1.0f));
    queue(K::Move, 2, {800.0f, 400.0f});
    engine.Step(kStep);
    EXPECT_EQ(pad->GetDirection(), Vec2(1.0f, 0.0f));
    // The first finger now steers from the second one's press point.
    queue(K::Move, 1, {400.0f, 800.0f});
    engine.Step(kStep);
    EXPECT_NEAR(pad->GetDirection().x, -0.6f, 1e-6f);
    EXPECT_NEAR(pad->GetDirection().y, 0.8f, 1e-6f);

    // Lifting either finger ends the touch, though the other is still down.
    queue(K::Up, 2, {800.0f, 400.0f});
    engine.Step(kStep);
    EXPECT_FALSE(pad->GetTouch());
    EXPECT_EQ(pad->GetDirection(), Vec2(0.0f));
    queue(K::Move, 1, {400.0f, 900.0f});
    engine.Step(kStep);
    EXPECT_TRUE(pad->GetTouch()) << "the finger still down drags on";
}

TEST_F(TouchPadTest, TheJoystickHintGoesAtTheFirstRelease) {
    auto s = Ground();
    Node* hint = s->CreateNode("Joystick");
    Build(std::move(s));
    pad->joystick = hint;
    Ref<Node> hintRef(hint);
    Press();
    engine.Step(kStep);
    ASSERT_TRUE(hintRef);
    Release();
    engine.Step(kStep);
    EXPECT_FALSE(hintRef);
    // Later releases find nothing to destroy.
    Press();
    Release();
    engine.Step(kStep);
    EXPECT_FALSE(pad->GetTouch());
}

}  // namespace
}  // namespace scoop::drivingtest
