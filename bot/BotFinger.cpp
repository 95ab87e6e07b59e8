/*
 * Turns the bot's wishes to drive and tap into pointer events on the engine's queue, in exact form
 * or, once SetJitter has seeded a generator, with a hand's errors. The frame counter that
 * BeginFrame advances times late taps, late slides and rests, so BeginFrame must run once a frame
 * before Drive and Tap. Drive presses on its first call and then slides relative to that press
 * until Release lifts the finger.
 */
#include "bot/BotFinger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace scoop {
namespace {

// The hand's tuning, in frames of 1/60 s, degrees and screen pixels.
constexpr float kDriftStep = 1.5f;
constexpr float kDriftLimit = 14.0f;
constexpr int kMoveLagFrames = 6;   // the finger catches up within 1 to this many frames
constexpr float kPressOff = 40.0f;  // a press lands this far from where it was aimed, at most
constexpr float kTapOff = 6.0f;
constexpr int kTapLagFrames = 5;
constexpr int kRestEvery = 1500;  // a rest begins about every 25 s of driving
constexpr int kRestShortest = 20;
constexpr int kRestLongest = 60;  // short of the bot's 90 frames for a stuck truck

Vec2 Rotated(Vec2 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

BotFinger::BotFinger(Engine& e) : engine(e) {}

void BotFinger::SetJitter(uint64_t seed) {
    jitter.emplace(seed);
}

void BotFinger::BeginFrame() {
    ++frame;
    if (!jitter) return;
    // A tap delayed by 3 at frame 100 lands here when the counter reaches 103.
    for (auto it = taps.begin(); it != taps.end();) {
        if (it->dueFrame <= frame) {
            TapNow(it->point);
            it = taps.erase(it);
        } else {
            ++it;
        }
    }
    // The 2% decay pulls the wander back towards zero, while the clamp bounds how far the truck
    // can be steered off course.
    drift = std::clamp(drift * 0.98f + jitter->Range(-kDriftStep, kDriftStep), -kDriftLimit, kDriftLimit);
    if (pressed && !Resting() && jitter->Range(0, kRestEvery) == 0) {
        restUntil = frame + jitter->Range(kRestShortest, kRestLongest + 1);
        Release();
    }
}

void BotFinger::Drive(Vec2 pressPoint, Vec2 direction) {
    if (Resting()) return;
    if (!pressed) {
        const Vec2 at = jitter ? pressPoint + Vec2(jitter->Range(-kPressOff, kPressOff),
                                                   jitter->Range(-kPressOff, kPressOff))
                               : pressPoint;
        engine.QueuePointer({PointerInput::Kind::Down, kPadFinger, at});
        pressed = true;
        // Slides are measured from where the finger really landed, so an off-centre press doesn't
        // bend the direction.
        origin = at;
        last = at;
        nextMoveFrame = frame + (jitter ? jitter->Range(1, kMoveLagFrames + 1) : 0);
    }
    if (jitter) {
        // After a jittered press this holds back the first slide for at least one frame.
        if (frame < nextMoveFrame) return;
        nextMoveFrame = frame + jitter->Range(1, kMoveLagFrames + 1);
        direction = Rotated(direction, drift);
    }
    const Vec2 to = origin + direction * kReach;
    // A finger held still queues no further events.
    if (to != last) {
        engine.QueuePointer({PointerInput::Kind::Move, kPadFinger, to});
        last = to;
    }
}

void BotFinger::Release() {
    if (!pressed) return;
    engine.QueuePointer({PointerInput::Kind::Up, kPadFinger, last});
    pressed = false;
}

void BotFinger::Tap(Vec2 point) {
    if (!jitter) {
        TapNow(point);
        return;
    }
    const Vec2 off(jitter->Range(-kTapOff, kTapOff), jitter->Range(-kTapOff, kTapOff));
    const int lag = jitter->Range(0, kTapLagFrames + 1);
    if (lag == 0) {
        TapNow(point + off);
    } else {
        taps.push_back({frame + lag, point + off});
    }
}

void BotFinger::TapNow(Vec2 point) {
    engine.QueuePointer({PointerInput::Kind::Down, kTapFinger, point});
    engine.QueuePointer({PointerInput::Kind::Up, kTapFinger, point});
}

// The frame counter runs on, so the pacing of taps stays valid; late taps are dropped lest they
// land in the new scene.
void BotFinger::Reset() {
    pressed = false;
    taps.clear();
    restUntil = -1;
}

}  // namespace scoop
