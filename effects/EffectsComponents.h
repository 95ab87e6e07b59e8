#pragma once

namespace scoop {

// Registers the presentation effects: pops, puffs, rolls, shakes, the sounds that answer the
// player and the title's camera. They read the game and never change it.
void RegisterEffectsComponents();

}  // namespace scoop
