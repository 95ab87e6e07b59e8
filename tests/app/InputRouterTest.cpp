/*
 * Feeds hand-made SDL events to InputRouter and checks the pointer inputs, key state and app
 * actions that come out. Send passes each event on with the fixture's window and drawable sizes;
 * results pile up in out and actions, so expectations depend on everything sent earlier in the
 * test. Key state lives in the static Input class and outlasts the router.
 */
#include "app/InputRouter.h"

#include <gtest/gtest.h>

namespace scoop::test {
namespace {

// SDL gives finger positions as fractions of the window from 0 to 1 with y down, unlike the
// mouse's window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the fields filled in must belong to the event's type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

class InputRouterTest : public ::testing::Test {
protected:
    void Send(const SDL_Event& e) { router.Handle(e, window, drawable, out, actions); }
    InputRouter router;
    // A high-density screen: two pixels per window point.
    Vec2 window{540.0f, 960.0f};
    Vec2 drawable{1080.0f, 1920.0f};
    std::vector<PointerInput> out;
    InputRouter::Actions actions;
};

TEST_F(InputRouterTest, MouseIsPointerZeroInPixelsWithYUp) {
    Send(Mouse(SDL_MOUSEMOTION, 5, 5));  // not pressed: no pointer
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Send(Mouse(SDL_MOUSEMOTION, 110, 150));
    Send(Mouse(SDL_MOUSEBUTTONUP, 110, 150));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
    // Five events went in; the unpressed motion and the touch copy must leave nothing behind.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, PointerInput::Kind::Down);
    EXPECT_EQ(out[0].pointerId, 0);
    EXPECT_EQ(out[0].position, Vec2(200.0f, 1920.0f - 400.0f));
    EXPECT_EQ(out[1].kind, PointerInput::Kind::Move);
    EXPECT_EQ(out[1].position, Vec2(220.0f, 1920.0f - 300.0f));
    EXPECT_EQ(out[2].kind, PointerInput::Kind::Up);
}

TEST_F(InputRouterTest, FingersTakeTheLowestFreePointerIdFromOne) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    Send(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERUP, 77, 0.25f, 0.75f));
    Send(Finger(SDL_FINGERDOWN, 40, 0.1f, 0.1f));  // reuses id 1
    Send(Finger(SDL_FINGERMOTION, 12, 1.0f, 0.0f));
    Send(Finger(SDL_FINGERMOTION, 999, 0.3f, 0.3f));  // never went down
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].pointerId, 1);
    // x is 0.25 * 1080 = 270, and y is flipped: (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(out[0].position, Vec2(270.0f, 480.0f));
    EXPECT_EQ(out[1].pointerId, 2);
    EXPECT_EQ(out[2].kind, PointerInput::Kind::Up);
    EXPECT_EQ(out[2].pointerId, 1);
    EXPECT_EQ(out[3].pointerId, 1);
    EXPECT_EQ(out[4].pointerId, 2);
    EXPECT_EQ(out[4].position, Vec2(1080.0f, 1920.0f));
    // Fingers 12 and 40 are still held, so ReleaseAll owes one input for each.
    EXPECT_EQ(router.FingersDown(), 2);
    out.clear();
    router.ReleaseAll(out);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(router.FingersDown(), 0);
}

TEST_F(InputRouterTest, KeysReachTheKeyStateAndTheAppsActions) {
    // Clears keys left by other tests; the reset at the end does the same for those that follow.
    Input::Reset();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    Send(e);
    EXPECT_TRUE(Input::GetKey(Key::Space));
    e.type = SDL_KEYUP;
    Send(e);
    EXPECT_FALSE(Input::GetKey(Key::Space));
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.repeat = 1;  // held: no second toggle
    Send(e);
    // Checked before the real press, because the test never clears actions between events.
    EXPECT_FALSE(actions.togglePause);
    e.key.repeat = 0;
    Send(e);
    EXPECT_TRUE(actions.togglePause);
    e.key.keysym.sym = SDLK_F11;
    Send(e);
    EXPECT_TRUE(actions.toggleFullscreen);
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    Send(bg);
    EXPECT_TRUE(actions.background);
    Input::Reset();
}

}  // namespace
}  // namespace scoop::test
