#pragma once

#include <cstdint>

namespace scoop {

// Chosen by the caller; 0 is never a collider.
using ColliderId = uint32_t;

// One side of a trigger contact: `self` is the collider whose owner is told, `other` the one it
// touched. Every contact gives two events, one for each side.
struct TriggerEvent {
    // Declared in delivery order: a collider leaving one volume and entering another in the same
    // step hears the exit first.
    enum class Kind : uint8_t { Exit, Enter, Stay };

    Kind kind;
    ColliderId self;
    ColliderId other;

    bool operator==(const TriggerEvent&) const = default;
};

}  // namespace scoop
