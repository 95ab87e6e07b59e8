#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace scoop {

enum class Key : uint8_t { Space, Escape, Return, Left, Right, Up, Down, F, F11, Count };

// Key state as the platform layer reports it; "down" and "up" last one frame.
class Input {
public:
    static bool GetKey(Key k) { return held[Index(k)]; }
    static bool GetKeyDown(Key k) { return pressed[Index(k)]; }
    static bool GetKeyUp(Key k) { return released[Index(k)]; }

    // Platform side.
    static void SetKey(Key k, bool down);
    static void EndFrame();
    static void Reset();
    // The whole state in one number (held in bits 0-8, down in 9-17, up in 18-26), as a
    // recording keeps it and a replay puts it back.
    static uint32_t Bits();
    static void SetBits(uint32_t bits);
    static constexpr uint32_t kAllBits = (1u << 27) - 1;

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t kCount = static_cast<size_t>(Key::Count);
    static inline std::array<bool, kCount> held{};
    static inline std::array<bool, kCount> pressed{};
    static inline std::array<bool, kCount> released{};
};

// A pointer event from the platform (mouse as one finger, or a touch), in screen pixels with
// y up; queued and routed to UI elements at the start of the next frame.
struct PointerInput {
    enum class Kind : uint8_t { Down, Move, Up } kind;
    int pointerId;
    Vec2 position;
};

// How far the screen's edges are covered (a notch, rounded corners, the home indicator), in
// pixels from each edge.
struct ScreenInsets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

// The screen the game draws to, in pixels. Headless runs use the phone's portrait size.
class Screen {
public:
    static inline int width = 1080;
    static inline int height = 1920;
    // Set by the platform; UI marked to stay clear of them is laid out inside.
    static inline ScreenInsets safeInsets{};
};

}  // namespace scoop
