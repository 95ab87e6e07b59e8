/*
 * Translates SDL events into pointer events, key states and application actions. Handle appends
 * pointers to the caller's list and only ever sets action flags, so clearing them is up to the
 * caller. The mouse is pointer 0 and fingers are numbered from 1 by slot. The remembered mouse and
 * finger state ties each move or release to its press, and lets ReleaseAll end every open press at
 * its last known position.
 */
#include "app/InputRouter.h"

namespace scoop {
namespace {

// Leaves key untouched when it returns false, so callers must check the result before reading it.
bool KeyOf(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_ESCAPE: key = Key::Escape; return true;
        case SDLK_RETURN: key = Key::Return; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_f: key = Key::F; return true;
        case SDLK_F11: key = Key::F11; return true;
        default: return false;
    }
}

}  // namespace

int InputRouter::FingersDown() const {
    int n = 0;
    for (bool used : fingerUsed) n += used ? 1 : 0;
    return n;
}

// Because the state is cleared as well, a real release that SDL delivers later is ignored and no
// pointer goes up twice.
void InputRouter::ReleaseAll(std::vector<PointerInput>& out) {
    if (mouseDown) out.push_back({PointerInput::Kind::Up, 0, mouseAt});
    mouseDown = false;
    for (size_t i = 0; i < fingerUsed.size(); ++i) {
        if (fingerUsed[i]) out.push_back({PointerInput::Kind::Up, static_cast<int>(i) + 1, fingerAt[i]});
        fingerUsed[i] = false;
    }
}

void InputRouter::Handle(const SDL_Event& e, Vec2 windowSize, Vec2 drawableSize, std::vector<PointerInput>& out,
                         Actions& actions) {
    // Mouse positions come in window points, which differ from pixels on high-density displays. An
    // empty window falls back to a factor of 1 instead of dividing by zero.
    const Vec2 pixelsPerPoint = windowSize.x > 0 && windowSize.y > 0 ? drawableSize / windowSize : Vec2(1.0f);
    auto mousePoint = [&](int x, int y) {
        // SDL's y runs down from the top and is flipped here. With an 800 by 600 window and a 1600
        // by 1200 drawable, the mouse at (100, 50) becomes (200, 1100).
        return Vec2(static_cast<float>(x) * pixelsPerPoint.x, drawableSize.y - static_cast<float>(y) * pixelsPerPoint.y);
    };
    // SDL gives finger positions as fractions of the window from 0 to 1, so they scale by the
    // drawable size directly.
    auto fingerPoint = [&](float x, float y) { return Vec2(x * drawableSize.x, (1.0f - y) * drawableSize.y); };
    switch (e.type) {
        case SDL_QUIT: actions.quit = true; break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events too; SDL's mouse copies of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown = true;
            mouseAt = mousePoint(e.button.x, e.button.y);
            out.push_back({PointerInput::Kind::Down, 0, mouseAt});
            break;
        case SDL_MOUSEMOTION:
            // Hovering is not reported: the mouse produces moves only while its left button is
            // held.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            mouseAt = mousePoint(e.motion.x, e.motion.y);
            out.push_back({PointerInput::Kind::Move, 0, mouseAt});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            mouseDown = false;
            mouseAt = mousePoint(e.button.x, e.button.y);
            out.push_back({PointerInput::Kind::Up, 0, mouseAt});
            break;
        case SDL_FINGERDOWN: {
            // Takes the lowest free slot and grows the three parallel lists together when there is
            // none. With fingers 1 and 2 down, lifting the first and touching again gives the new
            // finger number 1.
            size_t slot = 0;
            while (slot < fingerUsed.size() && fingerUsed[slot]) ++slot;
            if (slot == fingerUsed.size()) {
                fingers.push_back(0);
                fingerUsed.push_back(false);
                fingerAt.emplace_back(0.0f);
            }
            fingers[slot] = e.tfinger.fingerId;
            fingerUsed[slot] = true;
            fingerAt[slot] = fingerPoint(e.tfinger.x, e.tfinger.y);
            out.push_back({PointerInput::Kind::Down, static_cast<int>(slot) + 1, fingerAt[slot]});
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            for (size_t slot = 0; slot < fingers.size(); ++slot) {
                // A freed slot keeps its old finger id, so the used flag has to be checked as
                // well.
                if (!fingerUsed[slot] || fingers[slot] != e.tfinger.fingerId) continue;
                fingerAt[slot] = fingerPoint(e.tfinger.x, e.tfinger.y);
                const bool up = e.type == SDL_FINGERUP;
                out.push_back({up ? PointerInput::Kind::Up : PointerInput::Kind::Move, static_cast<int>(slot) + 1, fingerAt[slot]});
                if (up) fingerUsed[slot] = false;
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            Key key;
            if (KeyOf(e.key.keysym.sym, key)) Input::SetKey(key, down);
            // Auto-repeat is left out so that holding a key toggles once. F3 has no Key value and
            // acts only here.
            if (down && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_ESCAPE) actions.togglePause = true;
                if (e.key.keysym.sym == SDLK_F11) actions.toggleFullscreen = true;
                if (e.key.keysym.sym == SDLK_F3) actions.toggleStats = true;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Losing focus on the desktop and entering the background on a phone raise the same
            // flag.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) actions.background = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) actions.foreground = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND: actions.background = true; break;
        case SDL_APP_DIDENTERFOREGROUND: actions.foreground = true; break;
        default: break;
    }
}

}  // namespace scoop
