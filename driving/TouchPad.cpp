#include "driving/TouchPad.h"

#include <glm/geometric.hpp>

#include "engine/scene/Node.h"

namespace scoop {

void TouchPad::Awake() {
    direction = Vec2(0.0f);
}

void TouchPad::OnPointerDown(const PointerEvent& e) {
    // The direction is left as it is: after a release it is already zero, and a second
    // finger pressing while the first one drags keeps steering until it drags itself.
    isTouch = true;
    origin = e.position;
}

void TouchPad::OnDrag(const PointerEvent& e) {
    isTouch = true;
    const Vec2 d = e.position - origin;
    const float length = glm::length(d);
    direction = length > 0.00001f ? d / length : Vec2(0.0f);
}

void TouchPad::OnPointerUp(const PointerEvent&) {
    isTouch = false;
    direction = Vec2(0.0f);
    // The hint drawn over the pad goes with the first release; later releases find it gone.
    if (Node* hint = joystick.Get()) hint->Destroy();
}

}  // namespace scoop
