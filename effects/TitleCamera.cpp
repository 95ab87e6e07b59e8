/*
 * Moves the camera along a slow closed path around the focus and keeps the canvases with a
 * negative sorting order off until it is destroyed.
 */
#include "effects/TitleCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"

namespace scoop {

void TitleCamera::LateUpdate() {
    if (!hidden) {
        hidden = true;
        for (Canvas* c : GetScene()->FindComponents<Canvas>()) {
            if (c->Enabled() && c->sortingOrder < 0) {
                c->SetEnabled(false);
                // Only canvases that were on are remembered, so OnDestroy does not switch on one
                // that was already off.
                hiddenCanvases.emplace_back(c);
            }
        }
    }
    Node* camera = _camera.Get();
    const Node* at = focus.Get();
    if (!camera || !at || period <= 0.0f) return;
    t += Time::DeltaTime();
    // With a period of 48, x peaks at 12 seconds; z runs at half the pace, so the full path
    // repeats after 96.
    const float phase = 6.2831853f * t / period;
    // Across the town and a little to and fro, rising and sinking gently.
    const Vec3 drift(sweep * std::sin(phase), 3.0f * std::sin(2.0f * phase),
                     0.35f * sweep * std::sin(0.5f * phase));
    camera->SetPosition(at->Position() + offset + drift);
    camera->SetRotation(math::Euler(pitch, 0.0f, 0.0f));
}

void TitleCamera::OnDestroy() {
    for (auto& c : hiddenCanvases) {
        if (Canvas* canvas = c.Get()) canvas->SetEnabled(true);
    }
}

}  // namespace scoop
