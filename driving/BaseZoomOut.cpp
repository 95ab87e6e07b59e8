#include "driving/BaseZoomOut.h"

#include "driving/CameraFollow.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"

namespace scoop {

// Each area sets the flag on its own, with no count of the areas the truck is in: leaving
// one of two overlapping areas ends the zoom.
void BaseZoomOut::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    if (CameraFollow* cf = _cf.Get()) cf->needToZoom = true;
}

void BaseZoomOut::OnTriggerExit(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    if (CameraFollow* cf = _cf.Get()) cf->needToZoom = false;
}

}  // namespace scoop
