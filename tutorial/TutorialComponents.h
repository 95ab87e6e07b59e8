#pragma once

namespace scoop {

// Registers the tutorial components.
void RegisterTutorialComponents();

}  // namespace scoop
