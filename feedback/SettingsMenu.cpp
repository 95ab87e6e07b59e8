/*
 * Writes the sound and haptics choices to the shared GameController and shows its current values
 * on the panel. The four switch methods touch only the controller; UpdateMenu is what sets the
 * indicators. Without a controller, every one of these methods does nothing.
 */
#include "feedback/SettingsMenu.h"

#include "engine/scene/Node.h"
#include "state/GameController.h"

namespace scoop {

namespace {

// The panel's layout: child 0, its child 1, then one group per setting.
Node* SettingGroup(const Node* panel, int group) {
    // Each level is checked before the next, so an incomplete panel gives null, which
    // ShowIndicator skips.
    Node* first = panel->GetChild(0);
    Node* groups = first ? first->GetChild(1) : nullptr;
    return groups ? groups->GetChild(group) : nullptr;
}

// Keeps the pair opposite: with on true, child 0 is active and child 1 is not.
void ShowIndicator(Node* group, bool on) {
    if (!group) return;
    if (Node* onIndicator = group->GetChild(0)) onIndicator->SetActive(on);
    if (Node* offIndicator = group->GetChild(1)) offIndicator->SetActive(!on);
}

constexpr int kSoundGroup = 0;
constexpr int kHapticsGroup = 1;

}  // namespace

void SettingsMenu::UpdateMenu() {
    GameController* game = GameController::instance.Get();
    if (!game) return;
    ShowIndicator(SettingGroup(GetNode(), kHapticsGroup), game->Habtic);
    ShowIndicator(SettingGroup(GetNode(), kSoundGroup), game->Sound);
}

void SettingsMenu::SoundOn() {
    if (GameController* game = GameController::instance.Get()) game->SetSound(true);
}

void SettingsMenu::SoundOff() {
    if (GameController* game = GameController::instance.Get()) game->SetSound(false);
}

void SettingsMenu::HabticOn() {
    if (GameController* game = GameController::instance.Get()) {
        // Set before UpdateData so that the call already sees the new value.
        game->Habtic = true;
        game->UpdateData();
    }
}

void SettingsMenu::HabticOff() {
    if (GameController* game = GameController::instance.Get()) {
        game->Habtic = false;
        game->UpdateData();
    }
}

}  // namespace scoop
