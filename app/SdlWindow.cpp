/*
 * Brings up SDL video, a window and an OpenGL context in Open, and takes them down in reverse in
 * Close. The handles and videoStarted record how far Open got, so Close releases just what exists
 * and can run more than once, from a failed Open and again from the destructor. The other methods
 * do nothing, or give zero sizes, while there is no window.
 */
#include "app/SdlWindow.h"

#include "app/GlApi.h"


namespace scoop {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const Options& options, std::string& error) {
    driverScope.emplace();
    // On failure videoStarted stays false, so Close does not quit a subsystem that never started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display for the window (") + SDL_GetError() + ")";
        return false;
    }
    videoStarted = true;
#ifdef __EMSCRIPTEN__
    // WebGL2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    constexpr int kNeededVersion = 30;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    constexpr int kNeededVersion = 33;
#endif
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before the loop.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // Smooth edges where the driver has multisampling; without it the game still runs.
    for (int samples : {options.msaaSamples, 0}) {
        // Sample counts belong to the window's pixel format, so a failed try destroys the window
        // too and starts again. With msaaSamples 4 the tries are 4, then 0; with 0 there is one
        // try.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window = SDL_CreateWindow("Scoop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) break;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (samples == 0) break;
    }
    if (!context) {
        error = std::string("cannot create an OpenGL window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    // A driver may give another version than the one requested, so it is checked on the live
    // context; versions are compared as major times ten plus minor, 33 for 3.3.
    if (GlApi::Version() < kNeededVersion) {
        error = "OpenGL " + std::to_string(kNeededVersion) + " is needed, the driver gives " +
                std::to_string(GlApi::Version());
        Close();
        return false;
    }
    return true;
}

void SdlWindow::Close() {
    // Declared first, so it outlives the calls below and the reset of driverScope.
    DriverAllocations driver;
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted = false;
    driverScope.reset();
}

void SdlWindow::ToggleFullscreen() {
    if (!window) return;
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

// On a high-DPI screen this can exceed WindowSize: a 540 by 960 window at scale 2 has 1080 by 1920
// pixels.
glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

}  // namespace scoop
