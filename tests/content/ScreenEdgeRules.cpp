/*
 * Checks a loaded scene in two passes, first the direct children of each canvas, then each drag
 * pad, and reports every breach through `fail` with the node's path. It changes nothing in the
 * scene and carries on after a failure.
 */
#include "content/ScreenEdgeRules.h"

#include "content/SceneWalk.h"
#include "driving/TouchPad.h"
#include "driving/TouchPadRing.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiWorldAnchor.h"

namespace scoop {
namespace {

using scenewalk::All;
using scenewalk::PathOf;

bool AtEdge(float v) {
    return v <= 0.0f || v >= 1.0f;
}

// Stretched over the whole parent with no size added; any margin makes it an ordinary element.
bool Backdrop(const UiRect& r) {
    return r.anchorMin == Vec2(0.0f) && r.anchorMax == Vec2(1.0f) && r.sizeDelta == Vec2(0.0f);
}

}  // namespace

void ScreenEdgeRules::Check(const Scene& scene, const FailFn& fail) {
    for (const Canvas* canvas : All<Canvas>(scene)) {
        for (const auto& child : canvas->GetNode()->Children()) {
            const UiRect* r = child->GetComponent<UiRect>();
            if (!r || r->safeArea || Backdrop(*r) || child->GetComponent<TouchPad>() ||
                child->GetComponent<UiWorldAnchor>()) {
                continue;
            }
            // One anchor coordinate at 0 or 1 is enough: a bar anchored at y = 1 counts even when
            // its x is 0.5.
            if (AtEdge(r->anchorMin.x) || AtEdge(r->anchorMin.y) || AtEdge(r->anchorMax.x) ||
                AtEdge(r->anchorMax.y)) {
                fail(PathOf(child.get()),
                     "placed against a screen edge but not inside the safe area (UiRect.safeArea)");
            }
        }
    }
    for (const TouchPad* pad : All<TouchPad>(scene)) {
        const Node* n = pad->GetNode();
        const auto* view = n->GetComponent<TouchPadRing>();
        const UiRect* ring = view ? view->ring.Get() : nullptr;
        // The tests run in order, so a missing view, ring or knob ends the condition before it is
        // followed.
        if (!ring || !view->knob || ring->GetNode()->Parent() != n ||
            view->knob->GetNode()->Parent() != ring->GetNode()) {
            fail(PathOf(n),
                 "the drag pad has no TouchPadRing with its ring as a child and the knob inside the ring");
        }
    }
}

}  // namespace scoop
