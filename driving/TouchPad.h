#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The on-screen drag pad that steers the truck: the direction from the press point to the
// finger, as a unit vector or zero, and whether the pad is held. All pointers share one state.
class TouchPad : public Behaviour {
public:
    Ref<Node> joystick;  // set per scene; destroyed at the first release

private:
    // Screen pixels, x right, y up.
    Vec2 origin{0.0f};
    Vec2 direction{0.0f};

public:
    bool isTouch = false;

    void Awake() override;
    bool WantsPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    bool GetTouch() const { return isTouch; }
    Vec2 GetDirection() const { return direction; }
};

}  // namespace scoop
