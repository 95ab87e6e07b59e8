#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Random.h"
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
    // The bot's taps on the title screen and the upgrade panel come at most one every
    // kTapGapFrames frames, as the panel redraws between taps: TapReady says whether the next
    // may come now, PacedTap makes it.
    bool TapReady() const { return frame >= nextPacedTap; }
    void PacedTap(Vec2 point) {
        Tap(point);
        nextPacedTap = frame + kTapGapFrames;
    }
    // Forget the pad press without an event (a new scene has no pressed pad).
    void Reset();

    bool Pressed() const { return pressed; }

    // A human's hand instead of a machine's (the recorded replays are played so): the slide's
    // direction wanders by some degrees, the finger follows a few frames late, presses and taps
    // land off centre and taps a little late, and now and then the finger rests off the pad for
    // up to a second. Its own random numbers, from `seed`; the game's are not touched.
    void SetJitter(uint64_t seed);
    // Once a frame before the bot acts: delayed taps land, rests begin and end.
    void BeginFrame();
    // Resting: Drive holds the finger off the pad, and the truck stands.
    bool Resting() const { return frame < restUntil; }

private:
    static constexpr int kPadFinger = 1;
    static constexpr int kTapFinger = 2;
    // How far the finger slides from its press point; only the direction counts.
    static constexpr float kReach = 150.0f;
    static constexpr int kTapGapFrames = 12;

    void TapNow(Vec2 point);

    Engine& engine;
    bool pressed = false;
    Vec2 origin{0.0f};
    Vec2 last{0.0f};

    struct PendingTap {
        int64_t dueFrame;
        Vec2 point;
    };
    std::optional<Random::Generator> jitter;
    int64_t frame = 0;
    float drift = 0.0f;  // degrees the slide is off the wanted direction
    int64_t nextMoveFrame = 0;
    int64_t restUntil = -1;
    int64_t nextPacedTap = 0;
    std::vector<PendingTap> taps;
};

}  // namespace scoop
