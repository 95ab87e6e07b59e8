/*
 * Turns drive, release and tap requests into Down, Move and Up events on the engine's queue,
 * holding the pad press between calls.
 */
#include "bot/BotFinger.h"

#include "engine/core/Engine.h"

namespace scoop {

BotFinger::BotFinger(Engine& e) : engine(e) {}

void BotFinger::Drive(Vec2 pressPoint, Vec2 direction) {
    // The press point counts only on the first call; later ones slide from the stored origin until
    // Release or Reset.
    if (!pressed) {
        engine.QueuePointer({PointerInput::Kind::Down, kPadFinger, pressPoint});
        pressed = true;
        origin = pressPoint;
        last = pressPoint;
    }
    const Vec2 to = origin + direction * kReach;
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
    engine.QueuePointer({PointerInput::Kind::Down, kTapFinger, point});
    engine.QueuePointer({PointerInput::Kind::Up, kTapFinger, point});
}

void BotFinger::Reset() { pressed = false; }

}  // namespace scoop
