/*
 * Gives a renderer its own material on demand: a default one when unset, a clone while shared.
 */
#include "engine/render/MeshRenderer.h"

namespace scoop {

Material& MeshRenderer::GetMaterial() {
    if (!material) {
        material = std::make_shared<Material>();
        ownsCopy = true;
    } else if (!ownsCopy) {
        material = std::make_shared<Material>(*material);
        ownsCopy = true;
    }
    return *material;
}

}  // namespace scoop
