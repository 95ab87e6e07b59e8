/*
 * Grows one rectangle around the visible elements under each enabled outermost canvas. Visible
 * starts the walks and Collect recurses, sharing the running corners and the flag that says
 * whether they hold anything yet. The screen rectangles are read as they stand, with no layout
 * done here.
 */
#include "engine/ui/UiBounds.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiWorldAnchor.h"

namespace scoop {
namespace {

// Below this opacity an element only takes presses (the drag pad's near-clear surface).
constexpr float kSeenAlpha = 0.05f;

bool Shows(const Node& node) {
    if (const auto* img = node.GetComponent<UiImage>(); img && img->Enabled() && img->color.a >= kSeenAlpha)
        return true;
    const auto* txt = node.GetComponent<UiText>();
    return txt && txt->Enabled() && !txt->text.empty() && txt->color.a >= kSeenAlpha;
}

// Half a pixel of slack absorbs rounding: on a screen 1000 wide, a right edge at 999.6 still
// covers it, one at 999.4 does not.
bool CoversScreen(const UiRect& r) {
    return r.screenMin.x <= 0.5f && r.screenMin.y <= 0.5f &&
           r.screenMax.x >= static_cast<float>(Screen::width) - 0.5f &&
           r.screenMax.y >= static_cast<float>(Screen::height) - 0.5f;
}

void Collect(const Node& node, bool& any, Vec2& lo, Vec2& hi) {
    // This drops the whole subtree, whereas a node that fails the test below is left out alone, so
    // buttons inside a full-screen backdrop still count.
    if (!node.ActiveInHierarchy() || node.GetComponent<UiWorldAnchor>()) return;
    if (const UiRect* r = node.GetComponent<UiRect>(); r && Shows(node) && !CoversScreen(*r)) {
        // The first element replaces the zero corners; merging with them would stretch the result
        // to the screen origin.
        lo = any ? glm::min(lo, r->screenMin) : r->screenMin;
        hi = any ? glm::max(hi, r->screenMax) : r->screenMax;
        any = true;
    }
    for (const auto& c : node.Children()) Collect(*c, any, lo, hi);
}

}  // namespace

bool UiBounds::Visible(const Scene& scene, Vec2& min, Vec2& max) {
    bool any = false;
    Vec2 lo(0.0f), hi(0.0f);
    for (const Canvas* c : scene.FindComponents<Canvas>()) {
        const Node* n = c->GetNode();
        // A canvas inside another is part of that one's walk.
        if (!c->Enabled() || (n->Parent() && n->Parent()->GetComponentInParent<Canvas>())) continue;
        Collect(*n, any, lo, hi);
    }
    if (any) {
        min = lo;
        max = hi;
    }
    return any;
}

}  // namespace scoop
