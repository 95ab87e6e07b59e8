#include "engine/ui/UiWorldAnchor.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiElements.h"

namespace scoop {

void UiWorldAnchor::LateUpdate() {
    Node* at = target.Get();
    UiRect* rect = GetComponent<UiRect>();
    Canvas* canvas = GetNode()->GetComponentInParent<Canvas>();
    Camera* camera = canvas ? canvas->worldCamera.Get() : nullptr;
    if (!at || !rect || !camera) return;
    const Vec3 screen = camera->WorldToScreenPoint(at->Position() + worldOffset);
    // Behind the camera the projection mirrors the point onto the screen: put it far away.
    const float scale = canvas->ScaleFactor();
    if (screen.z <= 0.0f || scale <= 0.0f) {
        rect->anchoredPosition = Vec2(-100000.0f);
        return;
    }
    rect->anchoredPosition = Vec2(screen.x, screen.y) / scale;
}

}  // namespace scoop
