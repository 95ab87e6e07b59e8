#include "app/FramePacer.h"

namespace scoop {
namespace {

// Callbacks come a little early or late; one this close to its frame's time runs it.
constexpr double kEarlyMs = 2.0;

}  // namespace

bool FramePacer::ShouldRun(double nowMs, int targetFrameRate) {
    const double period = Period(targetFrameRate);
    if (due >= 0.0 && nowMs < due - kEarlyMs) return false;
    // On schedule: the next is due a period after this one was. Fallen behind by more than a
    // period (a long frame, a hidden page): start the schedule afresh rather than catch up.
    due = due < 0.0 || nowMs - due > period ? nowMs + period : due + period;
    return true;
}

}  // namespace scoop
