#include "feedback/SettingsMenu.h"

namespace scoop {

void SettingsMenu::UpdateMenu() {}
void SettingsMenu::SoundOn() {}
void SettingsMenu::SoundOff() {}
void SettingsMenu::HabticOn() {}
void SettingsMenu::HabticOff() {}

}  // namespace scoop
