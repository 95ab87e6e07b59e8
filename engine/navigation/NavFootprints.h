#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace scoop {

struct NavObstacle;

// A rectangle on the ground in x/z: its centre, its half extents along its own x and z, and its
// turn about +y in degrees the way glm::angleAxis turns (0: its z axis along world +z, 90: along +x).
struct NavRect {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};
    float yawDegrees = 0.0f;
};

// The shortest push in x/z that takes the rectangle out of a convex outline, and its length in
// `depth`; empty when they do not overlap.
std::optional<glm::vec2> PushOut(const NavRect& r, const std::vector<glm::vec2>& outline, float& depth);

// The footprints a navigation mesh was cut from, kept as outlines. The mesh keeps a point agent
// one agent radius (a person's) off them; a body much bigger than that, the truck, is held off
// them here, exactly, by its own rectangles.
class NavFootprints {
public:
    // Overlaps this shallow count as touching: a body pushed out by the deepest push sits on the
    // footprint's edge, where rounding leaves it a hair inside or outside.
    static constexpr float kTouch = 1e-3f;

    NavFootprints() = default;
    explicit NavFootprints(const std::vector<NavObstacle>& obstacles);

    size_t Count() const { return outlines.size(); }
    const std::vector<glm::vec2>& Outline(size_t i) const { return outlines[i]; }
    // A hidden footprint (its object not shown) holds nothing off; every one is shown at first.
    void SetShown(size_t i, bool value) { shown[i] = value ? 1 : 0; }
    bool Shown(size_t i) const { return shown[i] != 0; }

    // How deep the rectangle reaches into footprint i (the shortest push that frees it), 0 when
    // they do not overlap; shown or not.
    float Depth(const NavRect& r, size_t i) const;
    // True when any of the rectangles reaches deeper than kTouch into any footprint.
    bool Overlaps(const std::vector<NavRect>& body) const;
    // The shortest push in x/z that takes one of the rectangles out of the footprint it reaches
    // into most deeply; empty when none overlaps one.
    std::optional<glm::vec2> DeepestPush(const std::vector<NavRect>& body) const;

private:
    // The footprints whose bounds meet the rectangle's bounds, each once.
    void Near(const NavRect& r, std::vector<int>& out) const;

    std::vector<std::vector<glm::vec2>> outlines;
    std::vector<unsigned char> shown;
    // A coarse grid of footprint indices over the footprints' bounds.
    glm::vec2 gridMin{0.0f};
    int columns = 0;
    int rows = 0;
    std::vector<std::vector<int>> cells;
};

}  // namespace scoop
