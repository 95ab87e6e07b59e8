#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderList.h"

namespace scoop {

Material& MeshRenderer::GetMaterial() {
    MaterialChanged();
    if (!material) {
        material = std::make_shared<Material>();
        ownsCopy = true;
    } else if (!ownsCopy) {
        material = std::make_shared<Material>(*material);
        ownsCopy = true;
    }
    return *material;
}

void MeshRenderer::SetMaterial(MaterialAsset asset) {
    material = std::move(asset);
    ownsCopy = false;
    MaterialChanged();
}

void MeshRenderer::MaterialChanged() {
    if (renderSlot < 0) return;
    if (Scene* s = GetScene()) {
        if (RenderList* list = s->FindSystem<RenderList>()) list->MaterialChanged(*this);
    }
}

// Only a scene whose list exists keeps it up to date; the list takes the rest when it is made.
void MeshRenderer::OnEnable() {
    if (Scene* s = GetScene()) {
        if (RenderList* list = s->FindSystem<RenderList>()) list->Add(*this);
    }
}

void MeshRenderer::OnDisable() {
    if (renderSlot < 0) return;
    if (Scene* s = GetScene()) {
        if (RenderList* list = s->FindSystem<RenderList>()) list->Remove(*this);
    }
}

}  // namespace scoop
