#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "app/Screenshot.h"
#include "app/WindowedGame.h"
#include "engine/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {
class Recorder;
}

namespace scoop::test {

struct Rgb {
    int r, g, b;
    int Distance(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// A window on a private X server with the game's engine behind it. Pixel coordinates in the
// checks are the engine's: y up from the bottom of the window.
class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb.Ok()) GTEST_SKIP() << xvfb.Reason();
        RegisterEngineComponents();
        engine = std::make_unique<Engine>(Engine::Options{SCOOP_SOURCE_DIR "/content"});
        game = std::make_unique<WindowedGame>(*engine);
        WindowedGame::Options options;
        options.window.msaaSamples = 0;
        options.fixedFrameTime = fixedFrameTime;
        options.recorder = recorder;
        options.limitFrameRate = false;
        options.installSdk = realGame;
        options.installVibration = realGame;
        options.openAudio = realGame;
        std::string error;
        ASSERT_TRUE(game->Open(options, error)) << error;
    }
    void TearDown() override {
        game.reset();
        engine.reset();
    }

    // Runs frames and keeps what the last one showed.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(game->Frame());
            if (i + 1 == n) {
                pixels = game->ReadPixels();
                size = game->DrawableSize();
            }
            game->Present();
        }
    }
    Rgb At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, size.x - 1);
        const int py = std::clamp(size.y - 1 - static_cast<int>(y), 0, size.y - 1);
        const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(size.x) + static_cast<size_t>(px)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Pixels in a rectangle (engine coordinates) close to a colour.
    int CountNear(Vec2 lo, Vec2 hi, Rgb colour, int tolerance) const {
        int n = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                if (At(static_cast<float>(x), static_cast<float>(y)).Distance(colour) <= tolerance) ++n;
            }
        }
        return n;
    }
    // A mouse event through SDL's queue, in window coordinates (y down), as the platform sends it.
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // With SCOOP_SHOTS_DIR set, what the window showed last goes to <dir>/<name>.png (the
    // README's pictures come from here).
    void Shot(const char* name) const {
        const char* dir = std::getenv("SCOOP_SHOTS_DIR");
        if (!dir || !*dir) return;
        std::string error;
        EXPECT_TRUE(Screenshot::WritePng(std::string(dir) + "/" + name + ".png", pixels, size.x, size.y, error)) << error;
    }
    static Rgb ToRgb(Vec4 c) {
        return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f)};
    }

    // A scene with a camera at the origin looking along +z and a flat grey background.
    Scene* NewScene(Camera** cameraOut = nullptr) {
        auto scene = std::make_unique<Scene>("Test");
        Node* cam = scene->CreateNode("Camera");
        cam->tag = "MainCamera";
        Camera* camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Vec4(0.5f, 0.5f, 0.5f, 1.0f);
        if (cameraOut) *cameraOut = camera;
        pending = std::move(scene);
        return pending.get();
    }
    Scene* Start() { return engine->AdoptScene(std::move(pending)); }
    static MeshRenderer* AddMesh(Scene& s, const char* name, PrimitiveMesh mesh, Vec3 pos, Vec4 color) {
        Node* n = s.CreateNode(name);
        n->SetPosition(pos);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        auto m = std::make_shared<Material>();
        m->color = color;
        r->SetMaterial(m);
        return r;
    }

    // Set before SetUp: the window gets the game's own SDK screens, vibration and audio.
    bool realGame = false;
    // Set before SetUp: frames stepped by the time they took (as a player's), and a recording.
    bool fixedFrameTime = true;
    Recorder* recorder = nullptr;
    XvfbDisplay xvfb;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowedGame> game;
    std::unique_ptr<Scene> pending;
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
};

}  // namespace scoop::test
