#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Canvas;

// While the title screen is up, the level's camera glides slowly over the town around the
// truck, so the title stands over a living town (people walking, the crusher at work) instead
// of a flat card. It sits on the title screen and goes with it; the follow camera then eases
// back to the truck. It never turns the camera's heading, so screen up stays north for the
// finger. Meanwhile the canvases drawn under the HUD (the tutorial's hints, price tags) are
// switched off, since the town, not they, shows through the title.
class TitleCamera : public Behaviour {
public:
    Ref<Node> _camera;  // set per scene: the main camera's node
    Ref<Node> focus;    // set per scene: the truck
    Vec3 offset{0.0f, 30.0f, -26.0f};
    float pitch = 48.0f;
    float sweep = 26.0f;   // metres to either side
    float period = 48.0f;  // seconds for one sweep there and back

    void LateUpdate() override;
    void OnDestroy() override;

private:
    float t = 0.0f;
    bool hidden = false;
    std::vector<Ref<Canvas>> hiddenCanvases;
};

}  // namespace scoop
