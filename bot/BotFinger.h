#pragma once

#include "engine/math/Math.h"

namespace scoop {

class Engine;

// One finger on the screen, as the bot uses it: held on the drag pad and slid in the
// direction to drive, or lifted to tap a button. Everything goes through the engine's pointer
// queue, exactly as the platform layer delivers a real finger's events.
class BotFinger {
public:
    explicit BotFinger(Engine& engine);

    // Holds the pad pressed at `pressPoint` (screen pixels, y up) and slides the finger so that
    // it lies `direction` away from the press point; a zero direction holds it still on it.
    void Drive(Vec2 pressPoint, Vec2 direction);
    // Lifts the finger off the pad: the truck stops.
    void Release();
    // A press and a release on the same point within one frame, with a finger of its own.
    void Tap(Vec2 point);
    // Forget the pad press without an event (a new scene has no pressed pad).
    void Reset();

    bool Pressed() const { return pressed; }

private:
    static constexpr int kPadFinger = 1;
    static constexpr int kTapFinger = 2;
    // How far the finger slides from its press point; only the direction counts.
    static constexpr float kReach = 150.0f;

    Engine& engine;
    bool pressed = false;
    Vec2 origin{0.0f};
    Vec2 last{0.0f};
};

}  // namespace scoop
