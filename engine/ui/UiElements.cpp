/*
 * Holds the behaviour of canvases, rectangles, bound actions and buttons. Canvases enter and leave
 * the scene's UiSystem as they are enabled and disabled. A button click runs from OnPointerDown
 * through OnPointerUp to Click, which invokes each bound action through the Registry.
 */
#include "engine/ui/UiElements.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace scoop {

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::width) / referenceResolution.x;
    const float h = static_cast<float>(Screen::height) / referenceResolution.y;
    const float logW = std::log2(w);
    const float logH = std::log2(h);
    // Blending logarithms makes opposite ratios cancel: with w = 2, h = 0.5 and a match of 0.5 the
    // factor is 1, where a plain average gives 1.25. A match of 0 follows the width, 1 the height.
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

void UiRect::OnEnable() { UiSystem::LayoutOne(*this); }

void Canvas::OnEnable() {
    if (Scene* s = GetScene()) s->GetSystem<UiSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    Scene* s = GetScene();
    if (UiSystem* ui = s ? s->FindSystem<UiSystem>() : nullptr) ui->RemoveCanvas(this);
}

bool BoundAction::Invoke() const {
    Behaviour* t = target.Get();
    if (!t) {
        Debug::Log("Bound action '" + action + "': its target is missing");
        return false;
    }
    if (!Registry::Invoke(*t, action, argument)) {
        Debug::Log("Bound action '" + action + "': " + (t->Type() ? t->Type()->name : std::string("component")) +
                   " on '" + t->GetNode()->name + "' has no such action");
        return false;
    }
    return true;
}

void UiButton::OnPointerDown(const PointerEvent&) {
    if (interactable) pressed = true;
}

void UiButton::OnPointerUp(const PointerEvent& e) {
    const bool wasPressed = pressed;
    // Cleared before the early returns, so a release that does not click leaves no press behind.
    pressed = false;
    if (!wasPressed || !interactable) return;
    const UiRect* rect = GetComponent<UiRect>();
    if (rect && !rect->Contains(e.position)) return;
    // Counted before Click because an action may destroy this button; calling Click directly is
    // not counted.
    if (Scene* s = GetScene()) s->GetSystem<UiSystem>().CountClick();
    Click();
}

void UiButton::Click() {
    // Copy first: an action may change this button's bindings or destroy it.
    const std::vector<BoundAction> actions = onClick;
    for (const auto& a : actions) a.Invoke();
}

}  // namespace scoop
