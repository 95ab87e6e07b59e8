#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Pins its UI rectangle over a point of the world as the canvas's camera sees it, so that a
// label (a price, a name) stands over the place it belongs to. The rectangle should be
// anchored at the canvas's lower left corner; it is hidden while the point is behind the camera.
class UiWorldAnchor : public Behaviour {
public:
    Ref<Node> target;       // the node to stand over
    Vec3 worldOffset{0.0f};  // from the target's position, in world units

    void LateUpdate() override;
};

}  // namespace scoop
