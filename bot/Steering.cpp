#include "bot/Steering.h"

#include <algorithm>
#include <limits>

#include "bot/BotFinger.h"
#include "bot/BotView.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "upgrades/TruckIDChanger.h"

namespace scoop {
namespace {

// Tuning, in frames of the headless runner (60 a second) and metres.
constexpr int kRepathFrames = 20;
constexpr float kCornerReached = 1.2f;
constexpr int kStuckFrames = 90;  // barely moved for this long while driving: stuck
constexpr float kStuckDistance = 0.4f;
constexpr int kUnstickFrames = 30;
constexpr int kDetourFrames = 300;  // the way round a bay given up after 5 s
constexpr float kDetourReached = 2.5f;
constexpr int kNoHeadwayFrames = 240;  // the way left not shorter by this much in 4 s: going nowhere
constexpr float kHeadwayDistance = 1.0f;
constexpr float kUnstuckDistance = 4.0f;  // got this far from where it stuck: a fresh start

}  // namespace

void Steering::StartScene(Vec3 at, int64_t frame) {
    path.clear();
    pathFrame = -1000;
    unstickUntil = -1;
    detourUntil = -1;
    unstickTries = 0;
    headwayGoal = Vec3(std::numeric_limits<float>::max());
    StoodStill(at, frame);
}

void Steering::StoodStill(Vec3 at, int64_t frame) {
    stuckFrom = at;
    stuckFrame = frame;
}

void Steering::DriveTo(const BotView& v, Vec3 target, float arriveRadius, bool stopThere, int64_t frame) {
    const Vec3 at = v.truck->Position();
    if (stopThere && FlatDistance(at, target) <= arriveRadius) {
        finger.Release();
        StoodStill(at, frame);
        return;
    }
    // On the way round the other truck's bay: the point beside it comes first.
    const bool detour = frame < detourUntil && FlatDistance(target, detourFor) <= 0.5f &&
                        FlatDistance(at, detourPoint) > kDetourReached;
    if (!detour) detourUntil = -1;
    const Vec3 goalPoint = detour ? detourPoint : target;
    const NavMesh& mesh = v.Mesh();
    if (frame - pathFrame >= kRepathFrames || FlatDistance(goalPoint, pathGoal) > 0.5f || path.empty()) {
        path = mesh.FindPath(at, goalPoint);
        pathGoal = goalPoint;
        pathFrame = frame;
    }
    auto firstCorner = [&] {
        for (size_t i = 1; i < path.size(); ++i) {
            if (FlatDistance(at, path[i]) > kCornerReached || i + 1 == path.size()) return i;
        }
        return size_t{0};
    };
    size_t aimIndex = firstCorner();
    if (!detour) {
        if (const auto bay = OtherBayOnTheWay(v, at, aimIndex ? path[aimIndex] : target, target)) {
            DetourAround(v, at, *bay, target, frame);
            if (frame < detourUntil) {
                path = mesh.FindPath(at, detourPoint);
                pathGoal = detourPoint;
                pathFrame = frame;
                aimIndex = firstCorner();
            }
        }
    }
    const Vec3 aim = aimIndex ? path[aimIndex] : pathGoal;
    Vec2 dir(aim.x - at.x, aim.z - at.z);
    const float len = glm::length(dir);
    dir = len > 1e-4f ? dir / len : Vec2(0.0f, 1.0f);

    // The way still to go along the path: the truck is wider than the mesh's agent, so a path
    // that grazes a tree can throw it back and forth beside the trunk without it ever stopping.
    float remaining = FlatDistance(at, aim);
    for (size_t i = aimIndex + 1; aimIndex > 0 && i < path.size(); ++i) remaining += FlatDistance(path[i - 1], path[i]);
    if (FlatDistance(pathGoal, headwayGoal) > 0.5f) {
        headwayGoal = pathGoal;
        headwayBest = remaining;
        headwayFrame = frame;
    } else if (remaining < headwayBest - kHeadwayDistance) {
        headwayBest = remaining;
        headwayFrame = frame;
    }

    // Screen right is world +x and screen up is world +z: the camera never turns.
    finger.Drive(v.pad->ScreenCenter(), Unstick(at, dir, remaining, frame));
}

Vec2 Steering::Unstick(Vec3 at, Vec2 dir, float remaining, int64_t frame) {
    // Pressed against a wall, or going nowhere: turn aside for a moment.
    const bool stuck = FlatDistance(at, stuckFrom) <= kStuckDistance && frame - stuckFrame > kStuckFrames;
    const bool noHeadway = frame - headwayFrame > kNoHeadwayFrames && frame >= unstickUntil;
    if (FlatDistance(at, stuckFrom) > kStuckDistance) StoodStill(at, frame);
    if (finger.Pressed() && (stuck || noHeadway)) {
        // Stuck again where the last way out was tried: try the other side, then back out,
        // each a little longer.
        if (unstickTries == 0 || FlatDistance(at, unstickFrom) > kUnstuckDistance) {
            unstickTries = 0;
            unstickFrom = at;
        }
        ++unstickTries;
        unstickUntil = frame + kUnstickFrames + 15 * std::min(unstickTries - 1, 4);
        stuckFrame = frame;
        headwayBest = remaining;
        headwayFrame = frame;
    }
    if (frame >= unstickUntil) return dir;
    switch (unstickTries % 3) {
        case 1: return Vec2(-dir.y, dir.x);
        case 2: return Vec2(dir.y, -dir.x);
        default: return -dir;
    }
}

std::optional<Vec3> Steering::OtherBayOnTheWay(const BotView& v, Vec3 at, Vec3 aim, Vec3 target) const {
    // Driving through the other truck's bay changes trucks: a player learns to go round it.
    constexpr float kClear = 4.5f;  // from the bay's middle: its half width plus the truck's half length
    const Vec2 from(at.x, at.z), to(aim.x, aim.z);
    const Vec2 seg = to - from;
    const float segLen2 = glm::dot(seg, seg);
    if (segLen2 < 1e-6f) return std::nullopt;
    for (const Ref<TruckIDChanger>& change : v.gc->changes) {
        const TruckIDChanger* bay = change.Get();
        if (!bay || bay->_id == v.gc->CurrentTruckID || !bay->GetNode()->ActiveInHierarchy()) continue;
        const Vec3 b3 = bay->GetNode()->Position();
        if (FlatDistance(b3, target) < 2.0f) continue;  // that bay is where the bot means to go
        const Vec2 b(b3.x, b3.z);
        const float t = std::clamp(glm::dot(b - from, seg) / segLen2, 0.0f, 1.0f);
        if (glm::length(b - (from + seg * t)) < kClear) return b3;
    }
    return std::nullopt;
}

void Steering::DetourAround(const BotView& v, Vec3 at, Vec3 bay, Vec3 target, int64_t frame) {
    // A point beside the bay, on whichever side makes the shorter way to the target, held
    // until reached: choosing the side afresh every frame as the truck swings round the bay
    // sends it into the bay in the end.
    constexpr float kDetour = 7.0f;
    const NavMesh& mesh = v.Mesh();
    Vec2 across(-(target.z - at.z), target.x - at.x);
    across = glm::length(across) > 1e-4f ? glm::normalize(across) : Vec2(1.0f, 0.0f);
    float best = std::numeric_limits<float>::max();
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 wanted(bay.x + side * kDetour * across.x, at.y, bay.z + side * kDetour * across.y);
        const auto onMesh = mesh.NearestPoint(wanted);
        if (!onMesh || FlatDistance(*onMesh, bay) < 0.6f * kDetour) continue;
        const Vec3 p(onMesh->x, at.y, onMesh->z);
        const auto there = mesh.PathLength(at, p), on = mesh.PathLength(p, target);
        if (!there || !on || *there + *on >= best) continue;
        best = *there + *on;
        detourPoint = p;
    }
    if (best == std::numeric_limits<float>::max()) return;
    detourFor = target;
    detourUntil = frame + kDetourFrames;
}

}  // namespace scoop
