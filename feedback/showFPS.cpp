#include "feedback/showFPS.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/UiElements.h"

namespace scoop {

void showFPS::Update() {
    deltaTime += (Time::DeltaTime() - deltaTime) * 0.1f;
    UiText* text = fpsText.Get();
    // An average still at 0 (only zero-length frames so far) has no rate to show: the label
    // keeps its text rather than showing "inf".
    if (!text || !(deltaTime > 0.0f)) return;
    const float fps = std::ceil(1.0f / deltaTime);
    if (!std::isfinite(fps)) return;
    text->text = std::to_string(static_cast<long long>(fps));
}

}  // namespace scoop
