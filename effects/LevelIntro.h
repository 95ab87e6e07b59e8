#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The level's opening view: for its first moments the camera looks at what makes this level
// its own (its sea, its wall, its smoking hall, its biggest park) from high above, then the
// follow camera eases down to the truck. A touch of the drag pad, a hint camera taking over or
// the title screen ends it at once. It sits on the main camera; the heading never turns.
class LevelIntro : public Behaviour {
public:
    Vec3 focus{0.0f};  // set per scene: the point the opening view looks at
    Vec3 offset{0.0f, 44.0f, -37.0f};
    float pitch = 50.0f;
    float hold = 1.2f;  // seconds

    void LateUpdate() override;

private:
    float t = 0.0f;
    bool done = false;
};

}  // namespace scoop
