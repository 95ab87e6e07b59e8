/*
 * Turns anchored rectangles into positions and pixel bounds, then uses those bounds to route
 * pointers. A layout pass starts at each canvas and works downwards, each element reading the
 * laidOut its parent has just filled and writing its own before its children run. Hit testing
 * reads only the stored pixel bounds, so it is as fresh as the last pass; Dispatch therefore lays
 * out before it handles events. A press stores the receiving node under its pointer id, and later
 * moves and the release look it up there instead of testing the position again.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/UiElements.h"

namespace scoop {
namespace {

void LayoutChildren(Node& node, const UiLayoutRect& parent, UiSystem::Reach reach);

// The part of the parent's rectangle inside the screen's safe rectangle, in the parent's own
// layout space (the safe rectangle is carried in canvas units).
void SafePart(const UiLayoutRect& parent, Vec2& lo, Vec2& hi) {
    lo = parent.min;
    hi = parent.max;
    const Vec2 scale = parent.canvasScale;
    // A zero scale has no inverse, so the whole parent rectangle is used, on both axes.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    // Inverts canvas = canvasPivot + canvasScale * (point - pivotPoint). With pivotPoint 50,
    // canvasPivot 200, scale 2 and safeMin 120, the edge lies at 50 + (120 - 200) / 2 = 10.
    const Vec2 a = parent.pivotPoint + (parent.safeMin - parent.canvasPivot) / scale;
    const Vec2 b = parent.pivotPoint + (parent.safeMax - parent.canvasPivot) / scale;
    // A negative scale swaps a and b, hence the inner min and max. When the parent lies wholly
    // outside the safe rectangle, the clamps leave an empty strip at its edge, with hi never below
    // lo.
    lo = glm::clamp(glm::max(lo, glm::min(a, b)), parent.min, parent.max);
    hi = glm::clamp(glm::min(hi, glm::max(a, b)), lo, parent.max);
}

// One element from its parent's layout; then its children.
void LayoutElement(Node& child, UiRect& r, const UiLayoutRect& parent, UiSystem::Reach reach) {
    Vec2 from = parent.min;
    Vec2 to = parent.max;
    if (r.safeArea) SafePart(parent, from, to);
    const Vec2 size = to - from;
    const Vec2 aMin = from + size * r.anchorMin;
    const Vec2 aMax = from + size * r.anchorMax;
    // With equal anchors the span is zero and sizeDelta is the size itself; with anchors 0 and 1
    // across 1080 units, a sizeDelta of -40 gives 1040.
    const Vec2 rectSize = (aMax - aMin) + r.sizeDelta;
    const Vec2 pivotPoint = aMin + (aMax - aMin) * r.pivot + r.anchoredPosition;
    const Vec2 offset = pivotPoint - parent.pivotPoint;
    const Vec3 s = child.LocalScale();
    UiLayoutRect& mine = r.laidOut;
    mine.min = pivotPoint - rectSize * r.pivot;
    mine.max = mine.min + rectSize;
    mine.pivotPoint = pivotPoint;
    // Only the ancestors' scale moves the pivot; the element's own scale acts around it and so
    // enters canvasScale for its children.
    mine.canvasPivot = parent.canvasPivot + parent.canvasScale * offset;
    mine.canvasScale = parent.canvasScale * Vec2(s.x, s.y);
    mine.pixelsPerUnit = parent.pixelsPerUnit;
    mine.safeMin = parent.safeMin;
    mine.safeMax = parent.safeMax;
    mine.valid = true;
    const Vec2 lo = mine.canvasPivot - rectSize * r.pivot * mine.canvasScale;
    const Vec2 hi = lo + rectSize * mine.canvasScale;
    // A mirrored element (negative scale) has lo beyond hi; ordering them keeps UiRect::Contains
    // working.
    r.screenMin = glm::min(lo, hi) * parent.pixelsPerUnit;
    r.screenMax = glm::max(lo, hi) * parent.pixelsPerUnit;
    // Only the position is laid out: rotation and scale stay the node's own, so animated
    // UI (a pulsing icon) keeps working and world positions follow the canvas plane.
    child.SetLocalPosition(Vec3(offset.x, offset.y, 0.0f));
    LayoutChildren(child, mine, reach);
}

void LayoutChildren(Node& node, const UiLayoutRect& parent, UiSystem::Reach reach) {
    for (const auto& child : node.Children()) {
        // An inactive element is laid out when it comes on (UiRect::OnEnable), not every frame:
        // the world map alone is hundreds of hidden elements.
        if (reach == UiSystem::Reach::Active && !child->ActiveInHierarchy()) continue;
        UiRect* r = child->GetComponent<UiRect>();
        // A child without a UiRect ends the descent, so elements below it are not laid out from
        // here.
        if (!r) continue;
        LayoutElement(*child, *r, parent, reach);
    }
}

// Walks depth first, parent before children, and each later match overwrites top. An inactive node
// hides its whole subtree, while one that is no target still has its children tested, even where
// they stick out of its rectangle.
void CollectHits(Node& node, Vec2 p, Node*& top) {
    if (!node.ActiveInHierarchy()) return;
    if (UiRect* r = node.GetComponent<UiRect>()) {
        bool target = false;
        if (auto* img = node.GetComponent<UiImage>(); img && img->Enabled() && img->raycastTarget) target = true;
        if (auto* txt = node.GetComponent<UiText>(); txt && txt->Enabled() && txt->raycastTarget) target = true;
        if (target && r->Contains(p)) top = &node;  // later in drawing order is on top
    }
    for (const auto& c : node.Children()) CollectHits(*c, p, top);
}

// Climbs from the hit node to the nearest one with an enabled component that takes pointers, so a
// press on a button's label reaches the button. The canvas node is still examined before the climb
// stops.
Node* Receiver(Node* hit) {
    for (Node* n = hit; n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            if (c->IsActiveAndEnabled() && c->WantsPointer()) return n;
        }
        if (n->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

template <class Fn>
void Send(Node* receiver, Fn&& fn) {
    // Collect first: a handler may add or remove components.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& c : receiver->Components()) {
        if (c->IsActiveAndEnabled() && c->WantsPointer()) targets.emplace_back(c.get());
    }
    for (auto& t : targets) {
        // An earlier handler may have destroyed or disabled this target, so it is resolved and
        // checked again just before its call.
        if (Behaviour* b = t.Get(); b && b->IsActiveAndEnabled()) fn(*b);
    }
}

}  // namespace

void UiSystem::LayoutCanvas(Canvas& canvas, Reach reach) {
    Node* node = canvas.GetNode();
    const float scale = canvas.ScaleFactor();
    const Vec2 units(static_cast<float>(Screen::width) / scale, static_cast<float>(Screen::height) / scale);
    UiLayoutRect& root = canvas.laidOut;
    // The values follow UiLayoutRect's member order. Equal pivots and a scale of 1 make the root's
    // layout space the same as canvas units.
    root = UiLayoutRect{Vec2(0.0f), units, units * 0.5f, units * 0.5f, Vec2(1.0f), scale};
    // Insets larger than the screen (a bad value from outside) leave an empty rectangle, never
    // an inverted one.
    const ScreenInsets& in = Screen::safeInsets;
    const Vec2 safeLo = glm::clamp(Vec2(in.left, in.bottom) / scale, Vec2(0.0f), units);
    root.safeMin = safeLo;
    root.safeMax = glm::clamp(units - Vec2(in.right, in.top) / scale, safeLo, units);
    root.valid = true;
    if (UiRect* r = node->GetComponent<UiRect>()) {
        r->screenMin = Vec2(0.0f);
        r->screenMax = units * scale;
        r->laidOut = root;
    }
    Camera* cam = canvas.worldCamera.Get();
    if (canvas.renderMode == Canvas::Mode::Camera && cam) {
        const Node* camNode = cam->GetNode();
        // The height the camera sees at the plane: at distance 5 and 60 degrees it is 2 * 5 *
        // tan(30) = 5.77 world units, so one of 1920 canvas units is about 0.003.
        const float worldHeight = 2.0f * canvas.planeDistance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        const float unitsToWorld = worldHeight / units.y;
        node->SetPosition(camNode->Position() + camNode->Forward() * canvas.planeDistance);
        node->SetRotation(camNode->Rotation());
        node->SetLocalScale(Vec3(unitsToWorld));
    }
    LayoutChildren(*node, root, reach);
}

// Needs only the direct parent's stored layout, so it can run between passes; a parent with
// neither a Canvas nor a UiRect leaves the element untouched.
void UiSystem::LayoutOne(UiRect& rect) {
    Node* node = rect.GetNode();
    Node* parent = node ? node->Parent() : nullptr;
    if (!parent) return;
    const UiLayoutRect* from = nullptr;
    if (const Canvas* c = parent->GetComponent<Canvas>()) {
        from = &c->laidOut;
    } else if (const UiRect* p = parent->GetComponent<UiRect>()) {
        from = &p->laidOut;
    }
    // A parent never laid out (the scene has not started, or it sits under no canvas) leaves
    // the element to the next full layout, as before.
    if (!from || !from->valid) return;
    LayoutElement(*node, rect, *from, Reach::Active);
}

void UiSystem::AddCanvas(Canvas* canvas) {
    // A second entry would lay the canvas out twice in each pass.
    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), canvas), canvases.end());
}

void UiSystem::Layout(Scene&, Reach reach) {
    // By index: a camera's or canvas's code could enable another canvas meanwhile.
    for (size_t i = 0; i < canvases.size(); ++i) {
        if (Canvas* c = canvases[i].Get()) LayoutCanvas(*c, reach);
    }
}

void UiSystem::BeforeUpdate(Scene& scene, float) { Layout(scene, Reach::Active); }

// Anchors changed since BeforeUpdate, such as those UiWorldAnchor writes, have no effect on the
// rectangles until a pass like this one.
void UiSystem::EndOfFrame(Scene& scene) { Layout(scene, Reach::Active); }

Node* UiSystem::HitTest(Scene&, Vec2 p) {
    sortedScratch.clear();
    for (const auto& ref : canvases) {
        if (Canvas* c = ref.Get()) sortedScratch.push_back(c);
    }
    // The stable sort keeps canvases of equal sortingOrder in the order they were enabled, so the
    // later one wins.
    std::stable_sort(sortedScratch.begin(), sortedScratch.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Node* top = nullptr;
    for (Canvas* c : sortedScratch) {
        Node* hit = nullptr;
        CollectHits(*c->GetNode(), p, hit);
        // A canvas that is missed does not clear a hit from a lower one.
        if (hit) top = hit;
    }
    return top;
}

void UiSystem::Dispatch(Scene& scene, const std::vector<PointerInput>& events) {
    Layout(scene, Reach::Active);
    for (const PointerInput& e : events) {
        switch (e.kind) {
            case PointerInput::Kind::Down: {
                // A repeated Down for the same id must not count as another finger.
                if (std::find(down.begin(), down.end(), e.pointerId) == down.end())
                    down.push_back(e.pointerId);
                Node* receiver = Receiver(HitTest(scene, e.position));
                if (!receiver) {
                    // Drops a capture left by an earlier press, which would otherwise receive this
                    // pointer's moves.
                    captures.erase(e.pointerId);
                    break;
                }
                captures[e.pointerId] = Capture{receiver, e.position, e.position};
                PointerEvent pe{e.pointerId, e.position, e.position, Vec2(0.0f)};
                Send(receiver, [&](Behaviour& b) { b.OnPointerDown(pe); });
                break;
            }
            case PointerInput::Kind::Move: {
                auto it = captures.find(e.pointerId);
                if (it == captures.end()) break;
                Node* receiver = it->second.receiver.Get();
                if (!receiver) {
                    captures.erase(it);
                    break;
                }
                // The delta runs from the last event, not the press: a press at 100 followed by
                // moves to 110 and 125 gives 10, then 15, while pressPosition stays 100.
                PointerEvent pe{e.pointerId, e.position, it->second.pressPosition, e.position - it->second.lastPosition};
                it->second.lastPosition = e.position;
                Send(receiver, [&](Behaviour& b) { b.OnDrag(pe); });
                break;
            }
            case PointerInput::Kind::Up: {
                down.erase(std::remove(down.begin(), down.end(), e.pointerId), down.end());
                auto it = captures.find(e.pointerId);
                if (it == captures.end()) break;
                // Copied out because the entry is erased before the handlers run; the capture ends
                // even when its receiver is gone.
                Capture cap = it->second;
                captures.erase(it);
                Node* receiver = cap.receiver.Get();
                if (!receiver) break;
                PointerEvent pe{e.pointerId, e.position, cap.pressPosition, e.position - cap.lastPosition};
                // The release goes to the captured node wherever the pointer is, so a handler that
                // cares must check the position itself. Components are chosen anew here, and one
                // disabled since the press gets no release.
                Send(receiver, [&](Behaviour& b) { b.OnPointerUp(pe); });
                break;
            }
        }
    }
}

}  // namespace scoop
