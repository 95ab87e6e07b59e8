/*
 * Paces frames by adding one period to the previous deadline, not to the current time, so small
 * oversleeps do not add up.
 */
#include "app/FrameLimiter.h"

#include <thread>

namespace scoop {

void FrameLimiter::Wait(int targetFrameRate) {
    const auto now = Clock::now();
    if (targetFrameRate <= 0) {
        next = now;
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    // The first call, or one more than a period late, restarts from now.
    if (next == Clock::time_point{} || now - next > period) next = now;
    next += period;
    std::this_thread::sleep_until(next);
}

}  // namespace scoop
