#pragma once

namespace scoop {

// Registers the chest and reward components.
void RegisterChestsComponents();

}  // namespace scoop
