/*
 * Maps sprite names to icon numbers and holds the GLSL that draws each icon as a signed distance.
 * A number from FromSprite reaches the shader as a float, so iconDistance tests it against half
 * steps: 7 fails id < 6.5 and passes id < 7.5, the two chevrons. The order of Id, the order of
 * kNames and these thresholds must therefore agree, and moving one entry means moving all three.
 * The ring has no test of its own and takes whatever is left, so an icon numbered after it needs a
 * test put in for the ring first.
 */
#include "app/UiIcons.h"

#include <cstring>

namespace scoop {
namespace {

// Indexed by UiIcons::Id.
constexpr const char* kNames[UiIcons::Count] = {
    "",           "star",          "icon-money",  "icon-settings", "icon-map",   "icon-video", "icon-lock",
    "icon-speed", "icon-capacity", "icon-income", "icon-truck",    "icon-close", "icon-chest", "icon-claw",
    "icon-sound", "icon-vibrate",  "ring",
};

// Shapes are unions (min) and cuts (max with the negated cut) of a few primitives, in the
// icon's unit square. Half-plane polygons are exact on their edges, which is all the
// anti-aliasing needs.
constexpr const char* kSource = R"(
float sdCircle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
float sdBox(vec2 p, vec2 c, vec2 h, float r) {
    vec2 q = abs(p - c) - h + vec2(r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}
float sdSegment(vec2 p, vec2 a, vec2 b, float w) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - w;
}
// Outside distance to the line a->b of a counter-clockwise polygon.
float sdEdge(vec2 p, vec2 a, vec2 b) {
    vec2 e = normalize(b - a);
    return (p.x - a.x) * e.y - (p.y - a.y) * e.x;
}
float sdTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    return max(max(sdEdge(p, a, b), sdEdge(p, b, c)), sdEdge(p, c, a));
}
float sdStar(vec2 p) {
    // Fold every point into the right half of the upward arm, then measure to its edge from
    // the tip to the inner corner.
    float arm = 1.2566371;
    float a = atan(p.x, p.y);
    a = abs(mod(a + arm * 0.5, arm) - arm * 0.5);
    vec2 q = length(p) * vec2(sin(a), cos(a));
    vec2 tip = vec2(0.0, 0.98);
    vec2 inner = 0.44 * vec2(sin(arm * 0.5), cos(arm * 0.5));
    vec2 e = inner - tip;
    float h = clamp(dot(q - tip, e) / dot(e, e), 0.0, 1.0);
    float d = length(q - tip - e * h);
    float side = e.x * (q.y - tip.y) - e.y * (q.x - tip.x);
    return side < 0.0 ? -d : d;
}
float iconDistance(float id, vec2 p) {
    if (id < 1.5) return sdStar(p - vec2(0.0, -0.06));
    if (id < 2.5) {  // coin with an engraved rim
        float r = length(p);
        return max(r - 0.94, -(abs(r - 0.76) - 0.05));
    }
    if (id < 3.5) {  // gear
        float r = length(p);
        float teeth = smoothstep(-0.35, 0.35, cos(atan(p.y, p.x) * 8.0));
        return max((r - (0.66 + 0.26 * teeth)) * 0.75, 0.3 - r);
    }
    if (id < 4.5) {  // map pin
        float body = min(sdCircle(p, vec2(0.0, 0.3), 0.6),
                         sdTriangle(p, vec2(0.0, -0.98), vec2(0.52, 0.0), vec2(-0.52, 0.0)));
        return max(body, -sdCircle(p, vec2(0.0, 0.3), 0.24));
    }
    if (id < 5.5) {  // play button in a ring
        float ring = abs(length(p) - 0.84) - 0.1;
        return min(ring, sdTriangle(p, vec2(-0.3, -0.44), vec2(0.5, 0.0), vec2(-0.3, 0.44)));
    }
    if (id < 6.5) {  // padlock
        float body = sdBox(p, vec2(0.0, -0.32), vec2(0.66, 0.52), 0.12);
        float shackle = max(abs(sdCircle(p, vec2(0.0, 0.24), 0.38)) - 0.12, 0.24 - p.y);
        float legs = min(sdBox(p, vec2(-0.38, 0.1), vec2(0.12, 0.16), 0.0), sdBox(p, vec2(0.38, 0.1), vec2(0.12, 0.16), 0.0));
        float keyhole = sdCircle(p, vec2(0.0, -0.28), 0.13);
        return max(min(body, min(shackle, legs)), -keyhole);
    }
    if (id < 7.5) {  // speed: two chevrons
        float a = min(sdSegment(p, vec2(-0.75, 0.62), vec2(-0.15, 0.0), 0.14), sdSegment(p, vec2(-0.15, 0.0), vec2(-0.75, -0.62), 0.14));
        float b = min(sdSegment(p, vec2(0.0, 0.62), vec2(0.6, 0.0), 0.14), sdSegment(p, vec2(0.6, 0.0), vec2(0.0, -0.62), 0.14));
        return min(a, b);
    }
    if (id < 8.5) {  // capacity: a bin with its lid
        float body = max(sdBox(p, vec2(0.0, -0.2), vec2(0.6, 0.62), 0.08), sdEdge(p, vec2(-0.6, 0.42), vec2(-0.45, -0.82)));
        body = max(body, sdEdge(p, vec2(0.45, -0.82), vec2(0.6, 0.42)));
        float lid = sdBox(p, vec2(0.0, 0.56), vec2(0.74, 0.1), 0.04);
        float grip = sdBox(p, vec2(0.0, 0.74), vec2(0.2, 0.08), 0.04);
        float ribs = min(sdBox(p, vec2(-0.22, -0.2), vec2(0.05, 0.42), 0.0), sdBox(p, vec2(0.22, -0.2), vec2(0.05, 0.42), 0.0));
        return min(max(body, -ribs), min(lid, grip));
    }
    if (id < 9.5) {  // income: an arrow up
        return min(sdBox(p, vec2(0.0, -0.38), vec2(0.2, 0.56), 0.04),
                   sdTriangle(p, vec2(-0.66, 0.0), vec2(0.66, 0.0), vec2(0.0, 0.92)));
    }
    if (id < 10.5) {  // truck
        float box = sdBox(p, vec2(-0.26, 0.08), vec2(0.6, 0.42), 0.06);
        float cab = sdBox(p, vec2(0.6, -0.04), vec2(0.32, 0.3), 0.08);
        float wheels = min(sdCircle(p, vec2(-0.46, -0.5), 0.22), sdCircle(p, vec2(0.52, -0.5), 0.22));
        float gap = abs(sdCircle(p, vec2(-0.46, -0.5), 0.22)) - 0.06;
        gap = min(gap, abs(sdCircle(p, vec2(0.52, -0.5), 0.22)) - 0.06);
        return min(max(min(box, cab), -gap), wheels);
    }
    if (id < 11.5) {  // close: a cross
        return min(sdSegment(p, vec2(-0.62, -0.62), vec2(0.62, 0.62), 0.15), sdSegment(p, vec2(-0.62, 0.62), vec2(0.62, -0.62), 0.15));
    }
    if (id < 12.5) {  // chest: body, lid and clasp
        float body = sdBox(p, vec2(0.0, -0.3), vec2(0.9, 0.5), 0.08);
        float lid = sdBox(p, vec2(0.0, 0.42), vec2(0.9, 0.3), 0.24);
        float seam = sdBox(p, vec2(0.0, 0.18), vec2(1.0, 0.04), 0.0);
        float clasp = sdBox(p, vec2(0.0, 0.1), vec2(0.14, 0.18), 0.04);
        return min(max(min(body, lid), -seam), clasp);
    }
    if (id < 13.5) {  // claw: an arm and two curled fingers
        float arm = sdSegment(p, vec2(0.0, 0.95), vec2(0.0, 0.25), 0.13);
        float hub = sdCircle(p, vec2(0.0, 0.2), 0.2);
        float left = min(sdSegment(p, vec2(0.0, 0.2), vec2(-0.55, -0.2), 0.11), sdSegment(p, vec2(-0.55, -0.2), vec2(-0.25, -0.8), 0.11));
        float right = min(sdSegment(p, vec2(0.0, 0.2), vec2(0.55, -0.2), 0.11), sdSegment(p, vec2(0.55, -0.2), vec2(0.25, -0.8), 0.11));
        return min(min(arm, hub), min(left, right));
    }
    if (id < 14.5) {  // sound: a speaker and two waves
        float box = sdBox(p, vec2(-0.62, 0.0), vec2(0.18, 0.26), 0.04);
        float cone = sdTriangle(p, vec2(-0.55, 0.0), vec2(-0.05, -0.62), vec2(-0.05, 0.62));
        float side = -p.x - 0.05;
        float wave1 = max(abs(sdCircle(p, vec2(-0.1, 0.0), 0.42)) - 0.07, max(side - 0.15, abs(p.y) - 0.42));
        float wave2 = max(abs(sdCircle(p, vec2(-0.1, 0.0), 0.78)) - 0.07, max(side - 0.15, abs(p.y) - 0.66));
        wave1 = max(wave1, 0.1 - p.x);
        wave2 = max(wave2, 0.1 - p.x);
        return min(min(box, cone), min(wave1, wave2));
    }
    if (id < 15.5) {  // vibrate: a phone between shake marks
        float phone = max(sdBox(p, vec2(0.0), vec2(0.36, 0.7), 0.1), -sdBox(p, vec2(0.0, 0.05), vec2(0.24, 0.5), 0.02));
        float marks = min(sdSegment(p, vec2(-0.62, 0.35), vec2(-0.62, -0.35), 0.07), sdSegment(p, vec2(0.62, 0.35), vec2(0.62, -0.35), 0.07));
        marks = min(marks, min(sdSegment(p, vec2(-0.86, 0.2), vec2(-0.86, -0.2), 0.07), sdSegment(p, vec2(0.86, 0.2), vec2(0.86, -0.2), 0.07)));
        return min(phone, marks);
    }
    // ring: the drag pad's circle under the finger
    return abs(length(p) - 0.9) - 0.07;
}
)";

}  // namespace

// Compares the name with the table in order until one matches exactly, case included, and the
// index found is the Id: "icon-map" matches at 4, which is Pin. UiRenderer asks this for an
// enabled image each time it draws one, so the cost is at most sixteen short comparisons and no
// allocation.
int UiIcons::FromSprite(const char* sprite) {
    // The null test has to come first, since the second half reads the first character. An image
    // with no sprite name leaves here without a scan.
    if (!sprite || sprite[0] == '\0') return None;
    // Starts at 1 because 0 is None, which is the answer for no match. The table is sized by
    // Count, so an Id added without its name would leave a null pointer in the last slot, and
    // strcmp may not be given one.
    for (int i = 1; i < Count; ++i) {
        if (std::strcmp(sprite, kNames[i]) == 0) return i;
    }
    // An unknown name is no error: "rect" and "circle" end here too, and UiRenderer then draws a
    // rounded shape with the radius from SpriteRadius.
    return None;
}

// The inverse of FromSprite for real icons: 4 gives "icon-map", which gives 4 again. Both ends of
// the range are shut out, so -1, 0 and Count (17) give the empty string instead of reading outside
// the table. The result points at a literal that lives as long as the program, so the caller does
// not free it.
const char* UiIcons::SpriteName(int id) { return id > None && id < Count ? kNames[id] : ""; }

// A fragment to be joined into a larger shader: it has neither a version line nor a main, and its
// sd helpers share that shader's global names. Negative means inside, so the ring, abs(length(p) -
// 0.9) - 0.07, gives -0.07 at radius 0.9 and 0.83 at the centre, and covers radii 0.83 to 0.97.
// sdTriangle needs its corners counter-clockwise with y up, or inside and outside swap. In sdStar,
// arm is a fifth of a full turn, so one edge measured after folding stands for all ten.
const char* UiIcons::ShaderSource() { return kSource; }

}  // namespace scoop
