#pragma once

namespace scoop {

// Registers the game state components (game controller, progress HUD helpers).
void RegisterStateComponents();

}  // namespace scoop
