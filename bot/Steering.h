#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace scoop {

class BotFinger;
struct BotView;

// How the player bot drives to a place: along the navigation path corner by corner, round the
// other truck's bay (driving through it changes trucks), and out of trouble when the truck is
// pressed against a wall or goes nowhere.
class Steering {
public:
    explicit Steering(BotFinger& finger) : finger(finger) {}

    // A new level, the truck standing at `at`: no path, no detour and no trouble yet.
    void StartScene(Vec3 at, int64_t frame);
    // Slides the finger towards `target` for this frame; with `stopThere` it lifts it instead
    // once the truck is within `arriveRadius`.
    void DriveTo(const BotView& v, Vec3 target, float arriveRadius, bool stopThere, int64_t frame);
    // The truck stands for a reason of its own (a camera flight, a resting hand, the settings
    // open): that is not being stuck...
    void StoodStill(Vec3 at, int64_t frame);
    // ... nor, with the settings open, going nowhere.
    void KeepHeadway(int64_t frame) { headwayFrame = frame; }
    // A new goal: the path is found afresh.
    void ForgetPath() { path.clear(); }

private:
    // The other truck's bay when the straight way from `at` to `aim` crosses it.
    std::optional<Vec3> OtherBayOnTheWay(const BotView& v, Vec3 at, Vec3 aim, Vec3 target) const;
    // Picks the point beside `bay` to drive to first on the way to `target`.
    void DetourAround(const BotView& v, Vec3 at, Vec3 bay, Vec3 target, int64_t frame);
    // Turns `dir` aside for a moment when the truck is stuck or has made no headway for a while.
    Vec2 Unstick(Vec3 at, Vec2 dir, float remaining, int64_t frame);

    BotFinger& finger;
    std::vector<Vec3> path;
    Vec3 pathGoal{0.0f};
    int64_t pathFrame = -1000;
    Vec3 stuckFrom{0.0f};
    int64_t stuckFrame = 0;
    int64_t unstickUntil = -1;
    int unstickTries = 0;  // in a row at one place: each tries another way out
    Vec3 unstickFrom{0.0f};
    Vec3 detourPoint{0.0f};  // beside the other truck's bay, on the way to detourFor
    Vec3 detourFor{0.0f};
    int64_t detourUntil = -1;
    Vec3 headwayGoal{0.0f};  // the target the way left is measured to
    float headwayBest = 0.0f;
    int64_t headwayFrame = 0;
};

}  // namespace scoop
