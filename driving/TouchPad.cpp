#include "driving/TouchPad.h"

namespace scoop {

void TouchPad::Awake() {}
void TouchPad::OnPointerDown(const PointerEvent&) {}
void TouchPad::OnDrag(const PointerEvent&) {}
void TouchPad::OnPointerUp(const PointerEvent&) {}

}  // namespace scoop
