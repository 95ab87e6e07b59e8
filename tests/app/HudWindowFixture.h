#pragma once

// The shipped game in a window for the HUD's tests: the first scene opened as at launch, taps
// of a finger on UI elements.

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "GameWindowFixture.h"
#include "app/Screenshot.h"
#include "engine/core/Paths.h"
#include "engine/ui/UiElements.h"
#include "feedback/LaunchScreen.h"
#include "levels/GameStart.h"
#include "state/GameComponents.h"
#include "tests/support/TempDir.h"

namespace scoop::test {

class HudWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(data.Path());
        RegisterGameComponents();
        realGame = true;
        GameWindowTest::SetUp();
    }
    void TearDown() override {
        LaunchScreen::pending = false;
        GameWindowTest::TearDown();
        Paths::ResetPersistentDataPath();
    }
    void Open() {
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
        RunFrames(5);
    }
    Node* At(const char* path) const { return engine->ActiveScene()->FindPath(path); }
    using GameWindowTest::At;
    // A finger's tap on the middle of a UI element.
    void Tap(const char* path) {
        Node* n = At(path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(n->ActiveInHierarchy()) << path;
        const Vec2 p = n->GetComponent<UiRect>()->ScreenCenter();
        const glm::ivec2 win = game->Window().WindowSize();
        const int x = static_cast<int>(p.x * static_cast<float>(win.x) / static_cast<float>(size.x));
        const int y = win.y - static_cast<int>(p.y * static_cast<float>(win.y) / static_cast<float>(size.y));
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        RunFrames(2);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        RunFrames(2);
    }
    bool Shown(const char* path) const {
        Node* n = At(path);
        return n && n->ActiveInHierarchy();
    }

    TempDir data{"hud-window"};
};

}  // namespace scoop::test
