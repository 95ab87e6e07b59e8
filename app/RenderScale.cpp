#include "app/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace scoop {
namespace {

// A frame counts as long past this share of its period, and calm under the second.
constexpr double kLong = 1.2;
constexpr double kCalm = 1.1;
// Longer than this is no frame the GPU was slow in: the page was hidden or the game paused.
constexpr double kPauseMs = 250.0;
constexpr int kMostCalmNeeded = 32;

}  // namespace

float RenderScale::Within(const Budget& budget, glm::ivec2 pixels, glm::ivec2 points) {
    float scale = 1.0f;
    if (budget.pixelsPerPoint > 0.0f && pixels.x > 0 && points.x > 0) {
        scale = std::min(scale, budget.pixelsPerPoint * static_cast<float>(points.x) / static_cast<float>(pixels.x));
    }
    const double area = static_cast<double>(pixels.x) * static_cast<double>(pixels.y);
    if (budget.maxPixels > 0.0 && area > budget.maxPixels) {
        scale = std::min(scale, static_cast<float>(std::sqrt(budget.maxPixels / area)));
    }
    return scale;
}

glm::ivec2 RenderScale::SceneSize(glm::ivec2 pixels, float scale) {
    if (scale >= 1.0f) return pixels;
    return glm::max(glm::ivec2(1), glm::ivec2(glm::round(Vec2(pixels) * scale)));
}

bool RenderScale::Observe(double intervalMs, double periodMs) {
    if (!(intervalMs > 0.0) || intervalMs > kPauseMs || !(periodMs > 0.0)) return false;
    // The mean, each interval held to three periods: a screen whose rate the target does not
    // divide (90 Hz for 60) alternates short and long intervals, and one hitch is no trend.
    sum += std::min(intervalMs, 3.0 * periodMs);
    if (++count < kWindow) return false;
    const double mean = sum / kWindow;
    sum = 0.0;
    count = 0;
    const int last = static_cast<int>(kSteps.size()) - 1;
    if (windowsSinceUp >= 0) ++windowsSinceUp;
    if (mean > kLong * periodMs) {
        calmWindows = 0;
        if (windowsSinceUp >= 0 && windowsSinceUp <= 2) calmNeeded = std::min(calmNeeded * 2, kMostCalmNeeded);
        windowsSinceUp = -1;
        if (step < last) {
            ++step;
            return true;
        }
        return false;
    }
    calmWindows = mean < kCalm * periodMs ? calmWindows + 1 : 0;
    if (calmWindows >= calmNeeded && step > 0) {
        calmWindows = 0;
        --step;
        windowsSinceUp = 0;
        return true;
    }
    return false;
}

}  // namespace scoop
