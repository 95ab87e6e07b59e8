#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A big house that turns see-through while the collider tagged "CameraHelper" (between the
// camera and the truck) overlaps it, so it never hides the truck.
class BigHouseController : public Behaviour {
public:
    MaterialAsset startMaterial;   // the renderer's own, taken at start
    MaterialAsset TransparentMat;  // set per scene

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void SeeThrough(Collider& other);
};

}  // namespace scoop
