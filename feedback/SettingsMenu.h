#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// The settings panel's sound and haptics switches. Below its node: child 0, its child 1, then
// one group per setting (0 sound, 1 haptics) with the "on" indicator at 0 and "off" at 1.
class SettingsMenu : public Behaviour {
public:
    // All bound to the panel's controls.
    void UpdateMenu();
    void SoundOn();
    void SoundOff();
    void HabticOn();
    void HabticOff();
};

}  // namespace scoop
