#pragma once

#include <cstdint>

namespace scoop {

// Frame time, fixed step time, time since start and frame count, as the running frame
// sees them. Inside fixed steps DeltaTime is the fixed step.
class Time {
public:
    static float DeltaTime() { return inFixedStep ? fixedDeltaTime : deltaTime; }
    static float FixedDeltaTime() { return fixedDeltaTime; }
    static float UnscaledDeltaTime() { return deltaTime; }
    static double SinceStart() { return sinceStart; }
    static float TimeSinceStart() { return static_cast<float>(sinceStart); }
    static int64_t FrameCount() { return frameCount; }
    static bool InFixedStep() { return inFixedStep; }

    // Written by the frame loop only.
    static inline float deltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline double sinceStart = 0.0;
    static inline int64_t frameCount = 0;
    static inline bool inFixedStep = false;
    static void Reset() {
        deltaTime = 0.0f;
        fixedDeltaTime = 0.02f;
        sinceStart = 0.0;
        frameCount = 0;
        inFixedStep = false;
    }
};

// Application settings the game sets at start (target frame rate, vertical sync).
class Application {
public:
    static inline int targetFrameRate = 60;
    static inline int vSyncCount = 0;
    static inline bool isFocused = true;
};

}  // namespace scoop
