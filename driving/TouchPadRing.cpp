/*
 * Turns pointer events into the picture of a held drag pad. A press or drag stores screen points,
 * Place converts them into positions for the ring and knob, and Show applies one opacity to both
 * images. After the release, Update lowers that opacity frame by frame until Show switches the
 * ring's node off.
 */
#include "driving/TouchPadRing.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiElements.h"

namespace scoop {
namespace {

UiImage* ImageOf(UiRect* rect) {
    return rect ? rect->GetComponent<UiImage>() : nullptr;
}

void SetAlpha(UiRect* rect, float alpha) {
    if (UiImage* img = ImageOf(rect)) img->color.a = alpha;
}

}  // namespace

void TouchPadRing::Awake() {
    // Both alphas must be read before Show(0) below overwrites them, or the fade would scale zero
    // from then on.
    if (const UiImage* img = ImageOf(ring.Get())) ringAlpha = img->color.a;
    if (const UiImage* img = ImageOf(knob.Get())) knobAlpha = img->color.a;
    Show(0.0f);
}

void TouchPadRing::OnPointerDown(const PointerEvent& e) {
    pressed = true;
    pressPoint = e.position;
    finger = e.position;
    Place();
    Show(1.0f);
}

void TouchPadRing::OnDrag(const PointerEvent& e) {
    finger = e.position;
    if (pressed) Place();
}

void TouchPadRing::OnPointerUp(const PointerEvent&) {
    pressed = false;
}

void TouchPadRing::Update() {
    if (pressed || opacity <= 0.0f) return;
    // At 0.25 seconds, a frame of 0.05 takes off 0.2; zero or less hides the ring in one frame.
    const float step = fadeSeconds > 0.0f ? Time::DeltaTime() / fadeSeconds : 1.0f;
    Show(std::max(0.0f, opacity - step));
}

// The ring's centre on the press point, in the pad's layout units; the knob towards the finger,
// no further than the ring's edge.
void TouchPadRing::Place() {
    UiRect* r = ring.Get();
    const UiRect* pad = GetComponent<UiRect>();
    if (!r || !pad || !pad->laidOut.valid) return;
    const Vec2 perUnit = pad->laidOut.canvasScale * pad->laidOut.pixelsPerUnit;
    if (perUnit.x == 0.0f || perUnit.y == 0.0f) return;
    r->anchoredPosition = (pressPoint - pad->screenMin) / perUnit;
    if (UiRect* k = knob.Get()) {
        const Vec2 d = (finger - pressPoint) / perUnit;
        // A ring 200 wide with a knob 80 wide gives a reach of 60: a finger 100 units away is
        // scaled by 0.6, one 30 away is followed exactly.
        const float reach = std::max(0.0f, 0.5f * (r->sizeDelta.x - k->sizeDelta.x));
        const float length = glm::length(d);
        k->anchoredPosition = length > reach && length > 0.0f ? d * (reach / length) : d;
    }
}

void TouchPadRing::Show(float amount) {
    opacity = amount;
    SetAlpha(ring.Get(), ringAlpha * amount);
    SetAlpha(knob.Get(), knobAlpha * amount);
    // Hidden, it costs the layout and the drawing nothing.
    if (UiRect* r = ring.Get()) {
        if (Node* n = r->GetNode(); n->ActiveSelf() != (amount > 0.0f)) n->SetActive(amount > 0.0f);
    }
}

}  // namespace scoop
