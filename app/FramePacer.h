#pragma once

namespace scoop {

// Which of the display's frame callbacks run a game frame. Browsers call back at the
// screen's rate (60, 75, 90, 120 Hz and more); the game runs at its target rate on a faster
// screen and at the screen's rate on a slower one. Frames are due on a fixed schedule, so a
// 90 Hz screen runs two callbacks in three and a 75 Hz one four in five: 60 a second on
// both, where skipping every callback that came too soon after the last gave 45 and 37.5.
class FramePacer {
public:
    // The callback at nowMs: true if it runs a frame.
    bool ShouldRun(double nowMs, int targetFrameRate);
    // The period of the frames run, for a rate target (ms).
    static double Period(int targetFrameRate) { return 1000.0 / (targetFrameRate > 0 ? targetFrameRate : 60); }

private:
    double due = -1.0;  // when the next frame is due; < 0 before the first
};

}  // namespace scoop
