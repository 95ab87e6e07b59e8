#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "app/DriverAllocations.h"

#include "engine/math/Math.h"

namespace scoop {

// The game's window and its OpenGL 3.3 core context (vertical sync off: the frame limiter
// paces the game).
class SdlWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        int msaaSamples = 4;
        bool hidden = false;
    };
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL's video; false with a message when there is no display or no GL 3.3.
    bool Open(const Options& options, std::string& error);
    void Close();
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen; }
    void Swap();

    // Pixels the GL draws to, and the window's size in SDL's event coordinates.
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    SDL_Window* Handle() const { return window; }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool fullscreen = false;
    // The GL driver allocates for the process's life while a context exists.
    std::optional<DriverAllocations> driverScope;
};

}  // namespace scoop
