// The renderer's CPU cost per frame (draw submission, not the GPU's work) on a town-sized
// scene with a HUD and on levels 1 and 24 while the bot plays, the window's whole frame on
// those levels, and the frame rates Mesa's software renderer reaches at 720 x 1280.
// Needs a display: it starts its own Xvfb and skips when there is none.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/UiBatch.h"
#include "app/UiRenderer.h"
#include "app/WindowedBot.h"
#include "app/WindowedGame.h"
#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "tests/app/XvfbDisplay.h"

namespace {

using namespace scoop;

// Each call makes a separate material, even for the same colour. Parts share one only when they
// are given the same returned pointer, as the walls and roofs are.
MaterialAsset Colour(Vec4 c, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->transparent = transparent;
    return m;
}

// Streets of houses (box and roof), trees (trunk and crown), people with shadows, a HUD.
std::unique_ptr<Scene> Town() {
    auto scene = std::make_unique<Scene>("Town");
    Node* cam = scene->CreateNode("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->SetPosition(Vec3(0.0f, 18.0f, -22.0f));
    cam->SetEulerAngles(Vec3(40.0f, 0.0f, 0.0f));
    Node* ground = scene->CreateNode("Ground");
    ground->SetLocalScale(Vec3(80.0f, 1.0f, 80.0f));
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = PrimitiveMesh::Plane;
    g->SetMaterial(Colour({0.45f, 0.75f, 0.4f, 1.0f}));
    const MaterialAsset walls[] = {Colour({0.95f, 0.85f, 0.7f, 1}), Colour({0.8f, 0.9f, 1.0f, 1}), Colour({1.0f, 0.75f, 0.7f, 1})};
    const MaterialAsset roof = Colour({0.85f, 0.3f, 0.25f, 1});
    const MaterialAsset glass = Colour({0.7f, 0.85f, 1.0f, 0.4f}, true);
    // Adds one drawable part as a root node of the scene. Shadows are off unless asked for, which
    // leaves the 80 tree crowns and the 20 people as casters.
    auto add = [&](Vec3 p, Vec3 s, PrimitiveMesh mesh, const MaterialAsset& m, bool shadow = false) {
        Node* n = scene->CreateNode("Part");
        n->SetPosition(p);
        n->SetLocalScale(s);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetMaterial(m);
        r->castShadow = shadow;
    };
    // Houses stand ten to a row, 7 apart in x and 8 apart in z. House 37 is column 7 of row 3, so
    // its base is at x = 17, z = 4. Each brings four parts: box, roof, trunk and crown.
    for (int i = 0; i < 80; ++i) {
        const Vec3 base(static_cast<float>(i % 10) * 7.0f - 32.0f, 0.0f, static_cast<float>(i / 10) * 8.0f - 20.0f);
        // Every ninth house, nine in all, is see-through, so the frame also has transparent parts
        // to handle among the opaque ones.
        add(base + Vec3(0, 1.5f, 0), Vec3(4, 3, 4), PrimitiveMesh::Box, i % 9 == 0 ? glass : walls[i % 3]);
        add(base + Vec3(0, 3.8f, 0), Vec3(4.4f, 1.6f, 4.4f), PrimitiveMesh::Cone, roof);
        add(base + Vec3(3, 0.6f, 3), Vec3(0.4f, 1.2f, 0.4f), PrimitiveMesh::Cylinder, walls[0]);
        // The crown's material is made inside the loop, so the 80 trees bring 80 materials of
        // equal colour. Moving it out would change what the renderer has to group, and with it the
        // figures.
        add(base + Vec3(3, 1.8f, 3), Vec3(1.6f), PrimitiveMesh::Sphere, Colour({0.3f, 0.65f, 0.3f, 1}), true);
    }
    for (int i = 0; i < 20; ++i) {
        add(Vec3(static_cast<float>(i) - 10.0f, 0.5f, 2.0f), Vec3(0.5f, 1.0f, 0.5f), PrimitiveMesh::Cylinder,
            walls[i % 3], true);
    }
    Node* canvasNode = scene->CreateNode("Hud");
    canvasNode->AddComponent<Canvas>()->renderMode = Canvas::Mode::Overlay;
    canvasNode->AddComponent<UiRect>();
    // Two rows of six: x runs from -400 to 400 in steps of 160, and y is 800 or 640. Item 7 is the
    // second of the lower row, at -240, 640.
    for (int i = 0; i < 12; ++i) {
        Node* n = scene->CreateNode("Item", canvasNode);
        auto* r = n->AddComponent<UiRect>();
        r->anchoredPosition = Vec2(-400.0f + 160.0f * static_cast<float>(i % 6), 800.0f - 160.0f * static_cast<float>(i / 6));
        r->sizeDelta = Vec2(140.0f, 120.0f);
        auto* img = n->AddComponent<UiImage>();
        img->sprite = i % 2 ? "round" : "circle";
        img->fillMethod = UiImage::FillMethod::Radial;
        img->fillAmount = 0.7f;
        // The longest text is "$1407", from the last item, which fits with its terminator.
        char money[16];
        std::snprintf(money, sizeof money, "$%d", 1000 + i * 37);
        n->AddComponent<UiText>()->text = money;
    }
    return scene;
}

// Members are destroyed in reverse order, and that order matters: the game goes before the engine
// it was built on, and the display goes last, after the window that was opened on it.
struct Fixture {
    test::XvfbDisplay xvfb;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowedGame> game;
    std::string error;
    bool Open() {
        // Returning here leaves the game pointer null, which is what the cases test before they
        // skip and report the reason.
        if (!xvfb.Ok()) {
            error = xvfb.Reason();
            return false;
        }
        RegisterEngineComponents();
        engine = std::make_unique<Engine>(Engine::Options{SCOOP_SOURCE_DIR "/content"});
        game = std::make_unique<WindowedGame>(*engine);
        WindowedGame::Options o;
        o.window.width = 720;
        o.window.height = 1280;
        o.window.msaaSamples = 0;
        o.fixedFrameTime = true;
        // With a frame limit the cases that report frames per second would measure the limit
        // instead of the drawing.
        o.limitFrameRate = false;
        o.installSdk = false;
        o.openAudio = false;
        if (!game->Open(o, error)) return false;
        engine->AdoptScene(Town());
        return true;
    }
};

// Opens the window on the first call and hands the same fixture to every later one, so the cases
// share one engine and one active scene. The static flag is there to make Open run a single time;
// its result is not used, as callers look at the fixture itself.
Fixture& Shared() {
    static Fixture f;
    static bool opened = f.Open();
    (void)opened;
    return f;
}

void BM_RenderSubmission(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.game) {
        state.SkipWithError(("no display: " + f.error).c_str());
        return;
    }
    Scene& scene = *f.engine->ActiveScene();
    UiBatch ui;
    std::string error;
    ui.Init(error);
    const glm::ivec2 size = f.game->DrawableSize();
    // One untimed step, so that the town has been through a frame of the engine before it is
    // drawn. The loop then draws the same state again and again.
    f.engine->Step(1.0f / 60.0f);
    for (auto _ : state) {
        f.game->Renderer().Render(scene, size.x, size.y, 1.0f / 60.0f);
        // Reset in every pass, so the count read after the loop belongs to the last frame and not
        // to the whole run.
        ui.ResetStats();
        ui.Begin(size.x, size.y);
        UiRenderer::Draw(scene, ui);
        ui.End();
        state.PauseTiming();
        // Finishing here also empties the queue, so the next pass does not spend timed work
        // waiting for this one's drawing.
        glFinish();  // the GPU's (here llvmpipe's) work stays out of the figure
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = f.game->Renderer().LastStats().drawCalls + ui.DrawCalls();
    state.counters["instances"] = f.game->Renderer().LastStats().instances;
}
// Five repetitions, of which only the summary figures such as mean, median and deviation are
// printed.
BENCHMARK(BM_RenderSubmission)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The renderer's own CPU work: gathering, batching and sorting the scene and building the
// HUD's vertices, without the GL calls (under llvmpipe those also run the vertex shaders).
void BM_RenderPrepare(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.game) {
        state.SkipWithError(("no display: " + f.error).c_str());
        return;
    }
    Scene& scene = *f.engine->ActiveScene();
    UiBatch ui;
    std::string error;
    ui.Init(error);
    const glm::ivec2 size = f.game->DrawableSize();
    for (auto _ : state) {
        f.game->Renderer().Prepare(scene, size.x, size.y, 1.0f / 60.0f);
        // Begin and Draw without End: the vertices are built but not handed on for drawing, and
        // the next pass starts again with Begin.
        ui.Begin(size.x, size.y);
        UiRenderer::Draw(scene, ui);
    }
    ui.Begin(size.x, size.y);
}
BENCHMARK(BM_RenderPrepare)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SoftwareFramesPerSecond(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.game) {
        state.SkipWithError(("no display: " + f.error).c_str());
        return;
    }
    for (auto _ : state) {
        f.game->Frame();
        f.game->Present();
        // Stays inside the timed loop, unlike in the submission cases: without it a frame would
        // count as done while its drawing was still queued.
        glFinish();
    }
    // A rate counter divides by the elapsed time, so 30 frames in 3 seconds show as 10. The wall
    // clock asked for at registration matters here, because llvmpipe draws on threads of its own
    // and the main thread's CPU time would leave them out.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoftwareFramesPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A real level, opened as the game opens it (its own scratch save), with the player bot at
// the controls and two seconds of play behind it, so that the HUD, the truck and the
// townsfolk are under way. Runs after the town cases; each level case opens its level.
Fixture* Level(int level) {
    static int open = -1;
    static std::unique_ptr<WindowedBot> bot;
    Fixture& f = Shared();
    if (!f.game) return nullptr;
    if (open == level) return &f;
    bot.reset();
    static std::string dir = (std::filesystem::temp_directory_path() / "scoop-render-bench-XXXXXX").string();
    static bool made = mkdtemp(dir.data()) != nullptr;
    if (!made) return nullptr;
    std::filesystem::remove(std::filesystem::path(dir) / "data.qnd");
    Paths::SetPersistentDataPath(dir);
    RegisterGameComponents();
    if (!GameStart::OpenFirstScene(*f.engine, level, f.error)) return nullptr;
    bot = std::make_unique<WindowedBot>(*f.game);
    for (int i = 0; i < 120; ++i) f.game->Frame();
    open = level;
    return &f;
}

// The renderer's and the HUD's CPU work and GL calls for one frame of the level as it stands.
void BM_LevelSubmission(benchmark::State& state) {
    Fixture* f = Level(static_cast<int>(state.range(0)));
    if (!f) {
        state.SkipWithError("the level did not open");
        return;
    }
    Scene& scene = *f->engine->ActiveScene();
    UiBatch ui;
    std::string error;
    ui.Init(error);
    const glm::ivec2 size = f->game->DrawableSize();
    for (auto _ : state) {
        f->game->Renderer().Render(scene, size.x, size.y, 1.0f / 60.0f);
        ui.ResetStats();
        ui.Begin(size.x, size.y);
        UiRenderer::Draw(scene, ui);
        ui.End();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = f->game->Renderer().LastStats().drawCalls + ui.DrawCalls();
    state.counters["instances"] = f->game->Renderer().LastStats().instances;
}
BENCHMARK(BM_LevelSubmission)->Arg(0)->Arg(23)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The window's CPU time per frame while the bot plays the level: events, the game's step,
// drawing and the HUD, as the player's frame costs it (llvmpipe's shading of the vertices
// runs on this thread too; its rasterizer threads and glFinish stay out).
void BM_LevelFrame(benchmark::State& state) {
    Fixture* f = Level(static_cast<int>(state.range(0)));
    if (!f) {
        state.SkipWithError("the level did not open");
        return;
    }
    for (auto _ : state) {
        f->game->Frame();
        state.PauseTiming();
        f->game->Present();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = f->game->LastDrawCalls();
    state.counters["uploadedKB"] = static_cast<double>(f->game->Renderer().LastStats().uploadedBytes) / 1024.0;
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(23)->Unit(benchmark::kMillisecond)->MinTime(5.0)->Repetitions(3)->ReportAggregatesOnly(true);

// Whole frames of the first level under llvmpipe: events, the game's step, drawing, presenting.
void BM_LevelOneSoftwareFramesPerSecond(benchmark::State& state) {
    Fixture* f = Level(0);
    if (!f) {
        state.SkipWithError("level 1 did not open");
        return;
    }
    for (auto _ : state) {
        f->game->Frame();
        f->game->Present();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = f->game->LastDrawCalls();
}
BENCHMARK(BM_LevelOneSoftwareFramesPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
