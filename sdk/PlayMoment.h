#pragma once

namespace scoop {

// What the game is doing at a moment, as the offline SDK's advert policy needs to know it. The
// app reads it from the running game (PlayMomentReader) whenever the SDK asks.
struct PlayMoment {
    // Play time of this run, in simulated seconds: the policy never looks at a wall clock, so a
    // replayed run meets the same adverts.
    double gameSeconds = 0.0;
    bool fingerDown = false;
    bool truckMoving = false;
    // A panel over the play that wants the player's attention (the reward panel, the settings).
    // The world map is not one: a level ends through it.
    bool panelOpen = false;
    // The truck stands in the upgrade area (or is driving into it).
    bool inUpgradeArea = false;
};

}  // namespace scoop
