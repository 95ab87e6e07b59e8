// The drag pad: one shared state for every pointer, as the UI routes the events to it.

#include "driving/TouchPadRing.h"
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

// What the finger sees, routed as the screen routes a finger: the ring stands under the press
// point, its knob leans towards the finger no further than the ring's edge, a second finger
// moves both as it moves the steering, and they fade out after the release.
TEST_F(TouchPadTest, TheRingFollowsThePressAndTheKnobTheFingerThenBothFade) {
    auto s = Ground();
    Node* canvas = s->CreateNode("Canvas");
    canvas->AddComponent<Canvas>()->renderMode = Canvas::Mode::Overlay;
    canvas->AddComponent<UiRect>();
    Node* padNode = s->CreateNode("Pad", canvas);
    auto* area = padNode->AddComponent<UiRect>();
    area->anchorMin = Vec2(0.0f);
    area->anchorMax = Vec2(1.0f, 0.5f);
    area->sizeDelta = Vec2(0.0f);
    padNode->AddComponent<UiImage>()->color.a = 0.02f;
    auto* steering = padNode->AddComponent<TouchPad>();
    auto* view = padNode->AddComponent<TouchPadRing>();
    auto element = [&](const char* name, Node* parent, Vec2 anchor, float size, float alpha) {
        Node* n = s->CreateNode(name, parent);
        auto* r = n->AddComponent<UiRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = Vec2(size);
        auto* img = n->AddComponent<UiImage>();
        img->color.a = alpha;
        img->raycastTarget = false;
        return r;
    };
    UiRect* ring = element("Finger", padNode, Vec2(0.0f), 260.0f, 0.7f);
    UiRect* knob = element("Knob", ring->GetNode(), Vec2(0.5f), 110.0f, 0.75f);
    view->ring = ring;
    view->knob = knob;
    engine.AdoptScene(std::move(s));
    Steps(1);
    EXPECT_FALSE(ring->GetNode()->ActiveSelf()) << "nothing shows before the first touch";

    using K = PointerInput::Kind;
    auto near = [](Vec2 got, Vec2 want) { return glm::distance(got, want) < 0.01f; };
    engine.QueuePointer({K::Down, 1, {300.0f, 400.0f}});
    engine.QueuePointer({K::Move, 1, {300.0f, 700.0f}});
    Steps(1);
    ASSERT_TRUE(ring->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(near(ring->ScreenCenter(), {300.0f, 400.0f}));
    // The ring's radius less the knob's: 75 pixels at this screen.
    EXPECT_TRUE(near(knob->ScreenCenter(), {300.0f, 475.0f})) << knob->ScreenCenter().y;
    EXPECT_EQ(ring->GetComponent<UiImage>()->color.a, 0.7f);
    EXPECT_EQ(steering->GetDirection(), Vec2(0.0f, 1.0f)) << "the steering is the pad's own";
    engine.QueuePointer({K::Move, 1, {330.0f, 360.0f}});
    Steps(1);
    EXPECT_TRUE(near(knob->ScreenCenter(), {330.0f, 360.0f})) << "inside the ring, under the finger";

    engine.QueuePointer({K::Down, 2, {700.0f, 300.0f}});
    Steps(1);
    EXPECT_TRUE(near(ring->ScreenCenter(), {700.0f, 300.0f}));

    engine.QueuePointer({K::Up, 2, {700.0f, 300.0f}});
    Steps(5);  // 0.1 s of the 0.25 s fade
    EXPECT_FALSE(steering->GetTouch());
    EXPECT_GT(view->Opacity(), 0.0f);
    EXPECT_LT(view->Opacity(), 1.0f);
    EXPECT_NEAR(knob->GetComponent<UiImage>()->color.a, 0.75f * view->Opacity(), 1e-6f);
    Steps(10);
    EXPECT_EQ(view->Opacity(), 0.0f);
    EXPECT_FALSE(ring->GetNode()->ActiveSelf());
    // A new press shows it in full at once.
    engine.QueuePointer({K::Down, 1, {500.0f, 500.0f}});
    Steps(1);
    EXPECT_EQ(view->Opacity(), 1.0f);
    EXPECT_TRUE(near(ring->ScreenCenter(), {500.0f, 500.0f}));
}

}  // namespace
}  // namespace scoop::drivingtest
