/*
 * Checks what clip tracks write to the nodes and UI components below an animator. Each test builds
 * a small node tree, adds tracks that name their targets by path, finishes the clip, puts it in a
 * one-state controller and advances time before reading the nodes back. Covered are the
 * interpolated values at chosen times, the different target of a position track on a UI node, and
 * tracks whose target does not exist.
 */
#include "AnimationFixture.h"

#include <glm/gtc/epsilon.hpp>

namespace scoop::animtest {
namespace {

using Tracks = AnimationTest;

// Compares component by component, so no single axis may be off by 1e-4 or more.
bool Near(Vec3 a, Vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
bool Near(Vec4 a, Vec4 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(Tracks, ApplyWithLinearInterpolationClampedAtTheEnds) {
    Node* root = MakeNode("Truck");
    Node* body = MakeNode("Body", root);
    Node* wheel = MakeNode("Wheel", body);
    Node* label = MakeNode("Label", root);
    auto* image = label->AddComponent<UiImage>();
    auto* text = label->AddComponent<UiText>();

    auto clip = Clip("everything", 1.0f);
    // An empty path means the animator's own node; other paths start from there, with a slash
    // between levels.
    clip->AddTrack("", TrackProperty::Scale,
                   {Keyframe::At(0.0f, Vec3(1.0f)), Keyframe::At(1.0f, Vec3(2.0f))});
    // Keys out of order are sorted by Finish; the middle key makes two segments.
    clip->AddTrack("Body", TrackProperty::Position,
                   {Keyframe::At(1.0f, Vec3(0, 0, 0)), Keyframe::At(0.0f, Vec3(0, 0, 0)),
                    Keyframe::At(0.5f, Vec3(2, 4, -6))});
    // 0 and 360 degrees are the same orientation, so blending the two as quaternions would leave
    // the wheel still. The 180 degrees expected at 0.5 hold only if the angles themselves are
    // interpolated.
    clip->AddTrack("Body/Wheel", TrackProperty::Rotation,
                   {Keyframe::At(0.0f, Vec3(0, 0, 0)), Keyframe::At(1.0f, Vec3(0, 360, 0))});
    // A switch has no in-between values: the last key reached holds, so the label is still on at
    // 0.5 and goes off at 0.6.
    clip->AddTrack("Label", TrackProperty::Active,
                   {Keyframe::At(0.0f, true), Keyframe::At(0.6f, false), Keyframe::At(0.9f, true)});
    // Starts late and ends early to test the clamping: 0 before 0.2, 1 after 0.6, and (0.4 - 0.2)
    // / 0.4 = 0.5 at 0.4.
    clip->AddTrack("Label", TrackProperty::Fill, {Keyframe::At(0.2f, 0.0f), Keyframe::At(0.6f, 1.0f)});
    clip->AddTrack("Label", TrackProperty::Color,
                   {Keyframe::At(0.0f, Vec4(1, 1, 1, 1)), Keyframe::At(1.0f, Vec4(0, 0.5f, 1, 0))});
    clip->Finish();
    auto c = std::make_shared<AnimatorController>("Everything");
    c->AddState("All", clip);
    MakeAnimator(root, c);

    struct Sample {
        float t;
        Vec3 scale, bodyPos;
        float wheelYaw;  // degrees, as a quaternion about y
        bool labelActive;
        float fill;
        Vec4 color;
    };
    // Body at 0.4 is 0.4 / 0.5 = 0.8 of the way to (2, 4, -6), which gives (1.6, 3.2, -4.8); at
    // 0.6 it has the same value on the way back.
    const Sample samples[] = {
        {0.0f, Vec3(1.0f), Vec3(0), 0.0f, true, 0.0f, Vec4(1, 1, 1, 1)},
        {0.1f, Vec3(1.1f), Vec3(0.4f, 0.8f, -1.2f), 36.0f, true, 0.0f, Vec4(0.9f, 0.95f, 1, 0.9f)},
        {0.4f, Vec3(1.4f), Vec3(1.6f, 3.2f, -4.8f), 144.0f, true, 0.5f, Vec4(0.6f, 0.8f, 1, 0.6f)},
        {0.5f, Vec3(1.5f), Vec3(2, 4, -6), 180.0f, true, 0.75f, Vec4(0.5f, 0.75f, 1, 0.5f)},
        {0.6f, Vec3(1.6f), Vec3(1.6f, 3.2f, -4.8f), 216.0f, false, 1.0f, Vec4(0.4f, 0.7f, 1, 0.4f)},
        {0.9f, Vec3(1.9f), Vec3(0.4f, 0.8f, -1.2f), 324.0f, true, 1.0f, Vec4(0.1f, 0.55f, 1, 0.1f)},
        {1.0f, Vec3(2.0f), Vec3(0), 360.0f, true, 1.0f, Vec4(0, 0.5f, 1, 0)},
    };
    float at = 0.0f;
    for (const Sample& s : samples) {
        // Animate takes a step, not a time, hence the difference. The first step is zero long and
        // must still apply the pose at 0.
        Animate(s.t - at);
        at = s.t;
        SCOPED_TRACE("t = " + std::to_string(s.t));
        EXPECT_TRUE(Near(root->LocalScale(), s.scale));
        EXPECT_TRUE(Near(body->LocalPosition(), s.bodyPos));
        const Quat expected = glm::angleAxis(glm::radians(s.wheelYaw), math::Up);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // ignored. At 360 degrees, for one, the expected value has w = -1.
        EXPECT_NEAR(std::abs(glm::dot(wheel->LocalRotation(), expected)), 1.0f, 1e-4f);
        EXPECT_EQ(label->ActiveSelf(), s.labelActive);
        // Also checked at 0.6, where the label has just been switched off: its fill and colours
        // must keep up all the same.
        EXPECT_NEAR(image->fillAmount, s.fill, 1e-4f);
        EXPECT_TRUE(Near(image->color, s.color));
        EXPECT_TRUE(Near(text->color, s.color));
    }
}

TEST_F(Tracks, PositionOnAUiNodeWritesItsAnchoredPosition) {
    Node* canvas = MakeNode("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>();
    Node* money = MakeNode("MoneyContainer", canvas);
    auto* rect = money->AddComponent<UiRect>();
    // A start value away from zero shows that the track replaces the position and does not add to
    // it: the end is exactly (100, -50). The z of 7 has nowhere to go.
    rect->anchoredPosition = Vec2(10, 20);

    auto clip = Clip("Resize", 0.5f);
    clip->AddTrack("", TrackProperty::Position,
                   {Keyframe::At(0.0f, Vec3(0, 0, 0)), Keyframe::At(0.5f, Vec3(100, -50, 7))});
    clip->Finish();
    auto c = std::make_shared<AnimatorController>("MoneyResize");
    c->AddState("Resize", clip);
    MakeAnimator(money, c);

    // 15 frames are 0.25 s, half of the clip.
    Frames(15);
    EXPECT_NEAR(rect->anchoredPosition.x, 50.0f, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, -25.0f, 0.5f);
    Frames(30);
    EXPECT_EQ(rect->anchoredPosition, Vec2(100, -50));
}

TEST_F(Tracks, MissingNodesAndComponentsAreLoggedOnceAndSkipped) {
    Node* root = MakeNode("Holder");
    Node* plain = MakeNode("Plain", root);
    auto clip = Clip("broken", 1.0f, true);
    clip->AddTrack("Nowhere", TrackProperty::Scale, {Keyframe::At(0.0f, Vec3(2.0f))});
    // Plain exists but has no image, which is a different failure from the missing node above. The
    // scale track on this same node must not suffer from it.
    clip->AddTrack("Plain", TrackProperty::Fill, {Keyframe::At(0.0f, 0.5f)});
    clip->AddTrack("Plain", TrackProperty::Scale, {Keyframe::At(0.0f, Vec3(3.0f))});
    clip->Finish();
    auto c = std::make_shared<AnimatorController>("Broken");
    c->AddState("S", clip);
    Animator* a = MakeAnimator(root, c);
    LogCapture log;
    Frames(5);
    // Entering the state again must not repeat the two messages.
    a->Play("S");
    Frames(5);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("track 'Nowhere': no such node below it"));
    EXPECT_TRUE(log.Contains("track 'Plain': the node has no UiImage to fill"));
    EXPECT_EQ(plain->LocalScale(), Vec3(3.0f)) << "the good track still applies";
}

}  // namespace
}  // namespace scoop::animtest
