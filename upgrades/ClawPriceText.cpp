/*
 * Copies the remaining claw price into the label every frame, and leaves the text alone while the
 * controller or label is missing.
 */
#include "upgrades/ClawPriceText.h"

#include <string>

#include "engine/ui/UiElements.h"
#include "state/GameController.h"

namespace scoop {

void ClawPriceText::Update() {
    GameController* gc = GameController::instance.Get();
    auto* label = GetComponent<UiText>();
    if (!gc || !label) return;
    label->text = std::to_string(gc->clawRemaininPrice);
}

}  // namespace scoop
