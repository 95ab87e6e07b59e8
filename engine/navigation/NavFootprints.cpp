/*
 * Keeps the ground outlines of obstacles and works out how far, and which way, a turned rectangle
 * must move to come free of them. The constructor files each outline's index under the coarse grid
 * cells its bounds cover, and a query collects the shown candidates from the cells under a
 * rectangle before running the exact overlap test on each. The grid is fixed once built, while the
 * shown flags are read on each query, so hiding a footprint needs no rebuild.
 */
#include "engine/navigation/NavFootprints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/navigation/NavMeshBuilder.h"

namespace scoop {
namespace {

// Sets only how many candidates a query has to test, not its answer; filling and looking up must
// divide by the same value.
constexpr float kCellSize = 8.0f;

struct Axes {
    glm::vec2 x, z;
};

Axes AxesOf(float yawDegrees) {
    const float a = glm::radians(yawDegrees);
    const float c = std::cos(a), s = std::sin(a);
    return {{c, -s}, {s, c}};
}

// Projects the half extents onto the world axes: half (1, 2) turned by 90 degrees reaches 2 along
// x and 1 along z.
void Bounds(const NavRect& r, glm::vec2& lo, glm::vec2& hi) {
    const Axes ax = AxesOf(r.yawDegrees);
    const glm::vec2 reach = glm::abs(ax.x) * r.half.x + glm::abs(ax.z) * r.half.y;
    lo = r.centre - reach;
    hi = r.centre + reach;
}

}  // namespace

NavFootprints::NavFootprints(const std::vector<NavObstacle>& obstacles) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const NavObstacle& o : obstacles) {
        // Empty outlines are stored too, so an index here stays the obstacle's position in the
        // input.
        outlines.push_back(o.outline);
        for (glm::vec2 p : o.outline) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    shown.assign(outlines.size(), 1);
    if (outlines.empty()) return;
    gridMin = lo;
    // The extra cell holds points on the far edge: a span of 16 gives 2 + 1 columns, and a point
    // at 16 falls in column 2.
    columns = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kCellSize)) + 1);
    rows = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / kCellSize)) + 1);
    cells.assign(static_cast<size_t>(columns * rows), {});
    for (size_t i = 0; i < outlines.size(); ++i) {
        if (outlines[i].empty()) continue;
        glm::vec2 a = outlines[i][0], b = outlines[i][0];
        for (glm::vec2 p : outlines[i]) {
            a = glm::min(a, p);
            b = glm::max(b, p);
        }
        // Truncation is enough here, since no outline point lies below gridMin.
        const int x0 = static_cast<int>((a.x - gridMin.x) / kCellSize),
                  x1 = static_cast<int>((b.x - gridMin.x) / kCellSize);
        const int z0 = static_cast<int>((a.y - gridMin.y) / kCellSize),
                  z1 = static_cast<int>((b.y - gridMin.y) / kCellSize);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x)
                cells[static_cast<size_t>(z * columns + x)].push_back(static_cast<int>(i));
        }
    }
}

void NavFootprints::Near(const NavRect& r, std::vector<int>& out) const {
    out.clear();
    if (cells.empty()) return;
    glm::vec2 lo, hi;
    Bounds(r, lo, hi);
    // Floor matters because a rectangle may lie before gridMin: an upper bound 3 short of it gives
    // column -1 and an empty loop, where truncation would give column 0.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - gridMin.x) / kCellSize)));
    const int x1 = std::min(columns - 1, static_cast<int>(std::floor((hi.x - gridMin.x) / kCellSize)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.y - gridMin.y) / kCellSize)));
    const int z1 = std::min(rows - 1, static_cast<int>(std::floor((hi.y - gridMin.y) / kCellSize)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            for (int i : cells[static_cast<size_t>(z * columns + x)]) {
                // An outline spanning several cells turns up in each of them, so repeats are
                // dropped.
                if (shown[static_cast<size_t>(i)] && std::find(out.begin(), out.end(), i) == out.end())
                    out.push_back(i);
            }
        }
    }
}

// Separating axes: the rectangle's two and every edge normal of the (convex) outline. The axis
// with the least overlap gives the push, towards whichever side frees the rectangle sooner.
std::optional<glm::vec2> PushOut(const NavRect& r, const std::vector<glm::vec2>& outline, float& depth) {
    if (outline.size() < 3) return std::nullopt;
    const Axes ax = AxesOf(r.yawDegrees);
    float best = std::numeric_limits<float>::max();
    glm::vec2 push(0.0f);
    auto test = [&](glm::vec2 n) {
        const float len = glm::length(n);
        // A repeated outline point gives an edge without direction, which cannot separate anything
        // and is passed over.
        if (len < 1e-6f) return true;
        // Unit length makes overlaps on different axes comparable as distances.
        n /= len;
        const float c = glm::dot(r.centre, n);
        const float reach = r.half.x * std::abs(glm::dot(ax.x, n)) + r.half.y * std::abs(glm::dot(ax.z, n));
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (glm::vec2 p : outline) {
            const float d = glm::dot(p, n);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        const float outBelow = c + reach - lo;    // push along -n by this much
        const float outAbove = hi - (c - reach);  // push along +n by this much
        // One axis with a gap, or mere contact, proves there is no overlap, and depth is then left
        // unwritten.
        if (outBelow <= 0.0f || outAbove <= 0.0f) return false;
        // With c 0, reach 1 and an outline from 0.6 to 5, outBelow is 0.4 and outAbove 6, so the
        // push is 0.4 along -n.
        if (outBelow < best) {
            best = outBelow;
            push = -n * outBelow;
        }
        if (outAbove < best) {
            best = outAbove;
            push = n * outAbove;
        }
        return true;
    };
    if (!test(ax.x) || !test(ax.z)) return std::nullopt;
    // Starting j at the last point includes the closing edge; winding does not matter, as both
    // directions of each normal are tried.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const glm::vec2 e = outline[i] - outline[j];
        if (!test(glm::vec2(e.y, -e.x))) return std::nullopt;
    }
    depth = best;
    return push;
}

float NavFootprints::Depth(const NavRect& r, size_t i) const {
    float depth = 0.0f;
    return PushOut(r, outlines[i], depth) ? depth : 0.0f;
}

bool NavFootprints::Overlaps(const std::vector<NavRect>& body) const {
    std::vector<int> near;
    for (const NavRect& r : body) {
        Near(r, near);
        for (int i : near) {
            if (Depth(r, static_cast<size_t>(i)) > kTouch) return true;
        }
    }
    return false;
}

std::optional<glm::vec2> NavFootprints::DeepestPush(const std::vector<NavRect>& body) const {
    std::optional<glm::vec2> out;
    // Starting at kTouch means a body that Overlaps reports as free gets no push. The result
    // clears one rectangle from one footprint, so the moved body may still overlap another.
    float deepest = kTouch;
    std::vector<int> near;
    for (const NavRect& r : body) {
        Near(r, near);
        for (int i : near) {
            float depth = 0.0f;
            const auto push = PushOut(r, outlines[static_cast<size_t>(i)], depth);
            if (push && depth > deepest) {
                deepest = depth;
                out = push;
            }
        }
    }
    return out;
}

}  // namespace scoop
