/*
 * Draws scenes in a real window and judges them by the pixels read back, then sends SDL events to
 * check dragging, pausing and focus, and reads the renderer's counters for draw cost. Apart from
 * the demo, a test fills the pending scene and Start hands it to the engine. RunFrames then draws
 * it and keeps the last frame in pixels and size, which At and CountNear read. So frames must run
 * before a pixel or a laid-out rectangle is looked at, and after an event is pushed before its
 * effect is checked.
 */
#include <SDL.h>

#include "GameWindowFixture.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/UiElements.h"

namespace scoop::test {
namespace {

// Red must lead both other channels by more than 60, so the grey background (128, 128, 128) and
// white both fail while shading may still darken the red.
bool RedDominant(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }
// The margin over green is smaller because the blue sphere's own colour carries more green than
// red: about (26, 51, 242).
bool BlueDominant(Rgb c) { return c.b > c.r + 60 && c.b > c.g + 40; }

TEST_F(GameWindowTest, DemoSceneShowsSkyGroundAndItsTitleText) {
    std::string error;
    engine->SetSceneList({engine->ContentDir() / "scenes" / "demo.json"});
    ASSERT_TRUE(engine->LoadSceneNow(0, error)) << error;
    RunFrames(3);
    ASSERT_EQ(size, glm::ivec2(540, 960));

    const Camera* camera = SceneRenderer::FindCamera(*engine->ActiveScene());
    ASSERT_NE(camera, nullptr);
    const Rgb sky = ToRgb(camera->backgroundColor);
    // At counts y up from the bottom, so size.y - 10 is ten pixels below the top edge.
    EXPECT_LE(At(10, size.y - 10).Distance(sky), 6) << "top corner shows the sky";
    const Rgb ground = At(size.x / 2.0f, 100);
    EXPECT_GT(ground.g, ground.r + 40) << "the green ground fills the lower screen";
    EXPECT_GT(ground.g, ground.b + 40);

    // The title's white letters lie inside its laid-out rectangle, and nowhere else in the sky.
    const UiRect* title = engine->ActiveScene()->Find("Canvas/Title")->GetComponent<UiRect>();
    const Rgb white{255, 255, 255};
    // The tolerance is the sum over the three channels, so (245, 240, 240) at distance 40 still
    // counts as white, which lets in some smoothed letter edges.
    const int inside = CountNear(title->screenMin, title->screenMax, white, 40);
    const Vec2 rectSize = title->screenMax - title->screenMin;
    // At least 2% of the rectangle must be white: one of 400 by 50 pixels needs more than 400 of
    // them.
    EXPECT_GT(inside, static_cast<int>(rectSize.x * rectSize.y * 0.02f));
    // Looks at a strip 60 pixels high just under the title, across the whole width, so text drawn
    // too low or spilling out is caught.
    EXPECT_EQ(CountNear({0, title->screenMin.y - 60}, {static_cast<float>(size.x), title->screenMin.y}, white, 40), 0);
}

TEST_F(GameWindowTest, ObjectsAppearWhereTheCameraMapsThem) {
    // A turned, tilted camera, so a mismatch in handedness or axis shows as a miss.
    Camera* camera = nullptr;
    Scene* s = NewScene(&camera);
    Node* camNode = camera->GetNode();
    camNode->SetPosition(Vec3(3.0f, 4.0f, -6.0f));
    camNode->SetEulerAngles(Vec3(20.0f, 30.0f, 0.0f));
    // A point straight along the camera's forward axis must land in the middle of the screen,
    // whatever the camera's turn and tilt.
    const Vec3 ahead = camNode->Position() + camNode->Forward() * 10.0f;
    // Moved both right and up, by different amounts, so that its mirror images across either axis
    // fall on other pixels.
    const Vec3 offAxis = ahead + camNode->Right() * 2.5f + camNode->Up() * 4.0f;
    AddMesh(*s, "Ahead", PrimitiveMesh::Box, ahead, Vec4(0.9f, 0.1f, 0.1f, 1.0f));
    AddMesh(*s, "OffAxis", PrimitiveMesh::Sphere, offAxis, Vec4(0.1f, 0.2f, 0.95f, 1.0f));
    Start();
    RunFrames(2);

    const Vec3 centre = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, size.x / 2.0f, 1.0f);
    EXPECT_TRUE(RedDominant(At(centre.x, centre.y)));
    const Vec3 p = camera->WorldToScreenPoint(offAxis);
    // A positive z means the point is in front of the camera; without that its x and y would say
    // nothing about where it is drawn.
    ASSERT_GT(p.z, 0.0f);
    EXPECT_TRUE(BlueDominant(At(p.x, p.y)));
    EXPECT_FALSE(BlueDominant(At(size.x - p.x, p.y))) << "mirrored: the x axis is flipped";
    EXPECT_FALSE(BlueDominant(At(p.x, size.y - p.y))) << "mirrored: the y axis is flipped";
}

TEST_F(GameWindowTest, ImagesFillAsTheirFillMethodSays) {
    NewScene();
    // Taken before Start, which moves the scene out of pending and leaves that empty.
    Scene* s = pending.get();
    Node* canvasNode = s->CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>()->renderMode = Canvas::Mode::Overlay;
    canvasNode->AddComponent<UiRect>();
    struct Case {
        UiImage::FillMethod method;
        int origin;
        float amount;
        Vec2 filledAt, emptyAt;  // fractions of the image's rectangle
    };
    // Horizontal origin 0 fills from the left and 1 from the right; vertical origin 1 fills from
    // the top. The two points of a case lie on opposite sides of the fill's edge, so a fill from
    // the wrong end fails both checks.
    const Case cases[] = {
        {UiImage::FillMethod::Horizontal, 0, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {UiImage::FillMethod::Horizontal, 1, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {UiImage::FillMethod::Vertical, 1, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        // A quarter clockwise from the top is the top-right quadrant.
        {UiImage::FillMethod::Radial, 2, 0.25f, {0.7f, 0.7f}, {0.3f, 0.7f}},
    };
    std::vector<UiRect*> rects;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Node* n = s->CreateNode("Image", canvasNode);
        auto* r = n->AddComponent<UiRect>();
        r->sizeDelta = Vec2(300.0f, 300.0f);
        // Lays the images out two by two: i = 3 gives x = -300 + 400 = 100 and y = 400 - 700 =
        // -300. The steps exceed the size of 300, so no image covers another.
        r->anchoredPosition = Vec2(-300.0f + 400.0f * static_cast<float>(i % 2), 400.0f - 700.0f * static_cast<float>(i / 2));
        auto* img = n->AddComponent<UiImage>();
        img->color = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
        img->fillMethod = cases[i].method;
        img->fillOrigin = cases[i].origin;
        img->fillAmount = cases[i].amount;
        rects.push_back(r);
    }
    Start();
    RunFrames(2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Vec2 lo = rects[i]->screenMin, span = rects[i]->screenMax - rects[i]->screenMin;
        const Vec2 filled = lo + span * cases[i].filledAt, empty = lo + span * cases[i].emptyAt;
        EXPECT_TRUE(RedDominant(At(filled.x, filled.y)));
        // The unfilled part must show the camera's background, 0.5 grey, which is 128 in each
        // channel.
        EXPECT_LE(At(empty.x, empty.y).Distance({128, 128, 128}), 6);
    }
}

// Records what the UI routing delivers to it.
class DragRecorder : public Behaviour {
public:
    bool WantsPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnDrag(const PointerEvent& e) override {
        ++drags;
        // Summed, so the total is the same however the movement is split between events.
        moved += e.delta;
    }
    void OnPointerUp(const PointerEvent&) override { ++ups; }
    int downs = 0, drags = 0, ups = 0;
    Vec2 moved{0.0f};
};


TEST_F(GameWindowTest, MouseDragThroughSdlsQueueReachesTheElementUnderIt) {
    NewScene();
    Scene* s = pending.get();
    Node* canvasNode = s->CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>()->renderMode = Canvas::Mode::Overlay;
    canvasNode->AddComponent<UiRect>();
    Node* pad = s->CreateNode("Pad", canvasNode);
    pad->AddComponent<UiRect>()->sizeDelta = Vec2(600.0f, 600.0f);
    pad->AddComponent<UiImage>();
    auto* recorder = pad->AddComponent<DragRecorder>();
    Start();
    RunFrames(1);

    // Mouse events are in window coordinates, so the middle comes from the window's size and not
    // from the drawable's.
    const glm::ivec2 win = game->Window().WindowSize();
    PushMouse(SDL_MOUSEBUTTONDOWN, win.x / 2, win.y / 2);
    PushMouse(SDL_MOUSEMOTION, win.x / 2 + 30, win.y / 2 + 10);
    PushMouse(SDL_MOUSEMOTION, win.x / 2 + 60, win.y / 2 + 40);
    // Both motions wait in the queue together, yet must arrive as two drags: they may not be
    // merged into one.
    RunFrames(2);
    PushMouse(SDL_MOUSEBUTTONUP, win.x / 2 + 60, win.y / 2 + 40);
    RunFrames(2);

    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->drags, 2);
    EXPECT_EQ(recorder->ups, 1);
    // Window y grows downwards, the engine's upwards.
    EXPECT_NEAR(recorder->moved.x, 60.0f, 0.5f);
    // The motions go down by 10 and then by 30, 40 in all, which is -40 with y upwards.
    EXPECT_NEAR(recorder->moved.y, -40.0f, 0.5f);
}

TEST_F(GameWindowTest, EscapePausesTheGameAndShowsTheOverlay) {
    NewScene();
    Start();
    RunFrames(1);
    const Rgb before = At(20, 20);
    // Read after the first frame, so any step made after the key press shows as a higher count.
    const int64_t frame = Time::FrameCount();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    RunFrames(2);
    EXPECT_TRUE(game->Paused());
    EXPECT_EQ(Time::FrameCount(), frame) << "a paused game is not stepped";
    EXPECT_LT(At(20, 20).r, before.r - 30) << "the paused overlay darkens the game";
}

TEST_F(GameWindowTest, LosingFocusPausesMutesAndRunsTheBackgroundHook) {
    NewScene();
    Start();
    int backgrounded = 0;
    game->onBackground = [&] { ++backgrounded; };
    RunFrames(1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    RunFrames(1);
    EXPECT_TRUE(game->Paused());
    EXPECT_TRUE(Audio::Backend().IsMuted());
    EXPECT_EQ(backgrounded, 1);
    // The same event is sent again with only its window event changed; SDL_PushEvent copies it
    // into the queue.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    RunFrames(1);
    EXPECT_FALSE(Audio::Backend().IsMuted());
    EXPECT_TRUE(game->Paused()) << "the player resumes, not the window manager";
}

TEST_F(GameWindowTest, ManyRenderersOfManyMaterialsCostFewDrawCalls) {
    NewScene();
    Scene* s = pending.get();
    for (int i = 0; i < 400; ++i) {
        // AddMesh makes a new material for each renderer, so 400 materials share five meshes and
        // few draws are possible only if materials don't split the batches.
        const auto mesh = static_cast<PrimitiveMesh>(i % 5);
        const float hue = static_cast<float>(i % 7) / 7.0f;
        // A grid of 20 by 20 at z = 30, in front of the camera, which looks along +z from the
        // origin. Every tenth one is half transparent, 40 in all.
        auto* r = AddMesh(*s, "Thing", mesh, Vec3(static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 10.0f, 30.0f),
                          Vec4(hue, 1.0f - hue, 0.5f, i % 10 == 0 ? 0.5f : 1.0f));
        r->castShadow = i % 3 == 0;
    }
    Start();
    RunFrames(1);
    const auto& stats = game->Renderer().LastStats();
    // Shadow casters count a second time: i = 0, 3, ... 399 makes 134 of them.
    EXPECT_EQ(stats.instances, 400 + 134);
    // Five opaque meshes, one pass of shadows, and the see-through ones in depth order.
    EXPECT_LE(stats.drawCalls, 5 + 1 + 40);
    EXPECT_LE(game->LastDrawCalls(), 300);
    // Once laid out, a frame of the same scene draws every see-through run from the region
    // its vertex array already reads: no attribute is pointed again.
    const int draws = stats.drawCalls;
    // The count was copied into draws first, since stats is held by reference and these frames may
    // change what it reads.
    RunFrames(2);
    EXPECT_EQ(game->Renderer().LastStats().drawCalls, draws);
    EXPECT_EQ(game->Renderer().LastStats().instancesPointed, 0);
}

}  // namespace
}  // namespace scoop::test
