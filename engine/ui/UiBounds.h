#pragma once

#include "engine/math/Math.h"

namespace scoop {

class Scene;

// Where the UI a player sees lies on the screen, for checks that it stays clear of a notch.
struct UiBounds {
    // The smallest screen rectangle (pixels, y up) holding every element shown on the scene's
    // canvases: an image or a text with some opacity. Backdrops that cover the whole screen
    // and labels pinned over the world (UiWorldAnchor) are not part of it. False when nothing
    // shows; min and max are left as they were then.
    static bool Visible(const Scene& scene, Vec2& min, Vec2& max);
};

}  // namespace scoop
