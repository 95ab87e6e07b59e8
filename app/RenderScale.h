#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Math.h"

namespace scoop {

// How finely the 3D scene is drawn: a phone's screen has more pixels than its GPU can fill
// 60 times a second, so the scene is drawn within a pixel budget and scaled up, while the HUD
// and its text keep the screen's full resolution. On top of the budget the scale steps down
// while frames run long and back up once they no longer do.
class RenderScale {
public:
    struct Budget {
        float pixelsPerPoint = 0.0f;  // at most this many pixels per window point; 0: no limit
        double maxPixels = 0.0;       // at most this many pixels in all; 0: no limit
    };
    // The largest scale, at most 1, that keeps a drawable of `pixels` (on a window of `points`)
    // within the budget.
    static float Within(const Budget& budget, glm::ivec2 pixels, glm::ivec2 points);
    // The scene's size in pixels at a scale: rounded, never below one pixel.
    static glm::ivec2 SceneSize(glm::ivec2 pixels, float scale);

    // The steps below the budget's scale, as factors of it.
    static constexpr std::array<float, 5> kSteps = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    // Frames looked at together; a step is decided on their mean interval.
    static constexpr int kWindow = 30;

    // One frame's interval against the period the frames are meant to come at (both in ms).
    // True when the step changed.
    bool Observe(double intervalMs, double periodMs);
    float Factor() const { return kSteps[static_cast<size_t>(step)]; }
    int Step() const { return step; }

private:
    int step = 0;
    double sum = 0.0;
    int count = 0;
    int calmWindows = 0;
    // Windows of calm needed before a step up: doubled whenever a step up had to be taken back
    // at once, so a scale that cannot be held is not tried over and over.
    int calmNeeded = 4;
    int windowsSinceUp = -1;  // -1: no step up to answer for
};

}  // namespace scoop
