#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/Input.h"

namespace scoop {

// Turns SDL's events into the engine's input: the mouse is pointer 0, each touching finger
// gets the lowest free pointer id from 1 up, positions in drawable pixels with y up. Keys
// reach Input's key state; what the app itself acts on comes back as Actions.
class InputRouter {
public:
    struct Actions {
        bool quit = false;
        bool togglePause = false;
        bool toggleFullscreen = false;
        bool toggleStats = false;
        bool background = false;  // focus lost or the app is going to the background
        bool foreground = false;
    };

    // windowSize in SDL's window coordinates, drawableSize in pixels.
    void Handle(const SDL_Event& e, Vec2 windowSize, Vec2 drawableSize, std::vector<PointerInput>& out, Actions& actions);
    // Releases every pointer that is down (the window lost focus mid-drag).
    void ReleaseAll(std::vector<PointerInput>& out);
    int FingersDown() const;

private:
    std::vector<SDL_FingerID> fingers;  // slot i is pointer id i + 1; 0 marks a free slot
    std::vector<bool> fingerUsed;
    std::vector<Vec2> fingerAt;
    bool mouseDown = false;
    Vec2 mouseAt{0.0f};
};

}  // namespace scoop
