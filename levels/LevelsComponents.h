#pragma once

namespace scoop {

// Registers the world map and scene transition components.
void RegisterLevelsComponents();

}  // namespace scoop
