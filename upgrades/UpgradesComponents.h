#pragma once

namespace scoop {

// Registers the upgrade, HUD, truck switch, claw purchase and money pick-up components.
void RegisterUpgradesComponents();

}  // namespace scoop
