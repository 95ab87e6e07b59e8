#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class UiImage;
class UiRect;

// What the finger sees of the drag pad: while the pad is pressed, a ring under the press point
// and a knob inside it towards the finger; both fade out after the release. It sits beside the
// TouchPad on the pad's node and takes the same pointer events, so it follows the same rule
// (every finger moves the one press point) and changes nothing of the steering.
class TouchPadRing : public Behaviour {
public:
    Ref<UiRect> ring;  // set per scene: a child of the pad, anchored at its lower left corner
    Ref<UiRect> knob;  // set per scene: a child of the ring, anchored at its centre
    float fadeSeconds = 0.25f;

    void Awake() override;
    void Update() override;
    bool WantsPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    // 1 while pressed, falling to 0 after the release.
    float Opacity() const { return opacity; }

private:
    void Place();
    void Show(float amount);

    bool pressed = false;
    float opacity = 0.0f;
    Vec2 pressPoint{0.0f};  // screen pixels, y up
    Vec2 finger{0.0f};
    // The images' own opacities, which the fade scales.
    float ringAlpha = 1.0f;
    float knobAlpha = 1.0f;
};

}  // namespace scoop
