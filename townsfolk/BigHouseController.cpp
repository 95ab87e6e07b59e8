#include "townsfolk/BigHouseController.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace scoop {

void BigHouseController::Start() {
    if (const MeshRenderer* r = GetComponent<MeshRenderer>()) startMaterial = r->material;
}

void BigHouseController::OnTriggerEnter(Collider& other) { SeeThrough(other); }

void BigHouseController::OnTriggerStay(Collider& other) { SeeThrough(other); }

// Whatever leaves, tagged or not: the next step with the helper still inside turns it back.
// Solid again in its own look: white, the neutral tint over a texture elsewhere, would bleach
// a house whose material's colour is all its look (a white slab in the dark of a night level).
void BigHouseController::OnTriggerExit(Collider&) {
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r) return;
    r->SetMaterial(startMaterial);
}

void BigHouseController::SeeThrough(Collider& other) {
    if (!other.GetNode()->CompareTag("CameraHelper")) return;
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r) return;
    r->SetMaterial(TransparentMat);
    // Written after the swap, so that it reaches the transparent material and not the one just
    // replaced.
    r->GetMaterial().color = Vec4(0.0f);
}

}  // namespace scoop
