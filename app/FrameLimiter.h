#pragma once

#include <chrono>

namespace scoop {

// Holds the loop to a target rate without vertical sync: sleeps to the next frame's deadline.
// A frame that overran starts the schedule afresh instead of racing to catch up.
class FrameLimiter {
public:
    void Wait(int targetFrameRate);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point next{};
};

}  // namespace scoop
