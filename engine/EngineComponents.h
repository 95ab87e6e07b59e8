#pragma once

namespace scoop {

// Registers the engine's own component types (UI, camera, renderers, colliders, audio,
// navigation, animation) with the registry. Safe to call more than once.
void RegisterEngineComponents();

}  // namespace scoop
