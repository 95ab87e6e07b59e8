#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// Keeps the start screen to the game's launch: the platform sets `pending` once when the
// player opens the game; the first scene's start screen shows and every later scene's (and
// every headless run's) removes itself when it wakes.
class LaunchScreen : public Behaviour {
public:
    static inline bool pending = false;

    void Awake() override;
};

}  // namespace scoop
