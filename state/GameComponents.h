#pragma once

namespace scoop {

// Registers every game component type with the registry, folder by folder. Call after
// RegisterEngineComponents; safe to call more than once.
void RegisterGameComponents();

}  // namespace scoop
