#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class CameraFollow;

// The upgrade area: shows the upgrade panel and the camera's upgrade view while the truck
// stands in it.
class UpdateSpotContainer : public Behaviour {
public:
    Ref<Node> updatePanel;       // set per scene
    Ref<CameraFollow> camera;    // set per scene

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void EnableUI();
    void DisableUI();
};

}  // namespace scoop
