#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class CameraFollow;

// A zoom-out area: while the truck is inside it the follow camera takes its zoomed-out view.
class BaseZoomOut : public Behaviour {
public:
    Ref<CameraFollow> _cf;  // set per scene

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace scoop
