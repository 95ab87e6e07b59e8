#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/EnumRange.h"

namespace scoop {

enum class PrimitiveMesh { Box = 0, Cylinder = 1, Sphere = 2, Cone = 3, Plane = 4, Quad = 5 };
template <>
struct EnumRange<PrimitiveMesh> {
    static constexpr bool known = true;
    static constexpr int first = 0, last = static_cast<int>(PrimitiveMesh::Quad);
};

// Draws a generated primitive with a material. Reading the material through GetMaterial
// gives this renderer its own copy (changes then touch only it); SetMaterial shares an asset.
// The renderer keeps what it drew from one frame to the next and reads a renderer again when
// its node (or one above) moves, it comes on again, or its material is set or asked for with
// GetMaterial: change a material through GetMaterial in the frame it is to show, and mesh
// and castShadow before the renderer comes on.
class MeshRenderer : public Behaviour {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    MaterialAsset material;
    bool castShadow = false;  // a blob shadow under it

    Material& GetMaterial();
    const Material* SharedMaterial() const { return material.get(); }
    void SetMaterial(MaterialAsset asset);

    void OnEnable() override;
    void OnDisable() override;

    // The scene's RenderList slot while it is listed (set by the list); -1 otherwise.
    int32_t renderSlot = -1;

private:
    void MaterialChanged();
    bool ownsCopy = false;
};

// Emits simple particles while `emitting` is on; the renderer draws them.
class ParticleEmitter : public Behaviour {
public:
    bool emitting = false;
    float rate = 20.0f;       // particles per second
    float lifetime = 0.6f;    // seconds
    float size = 0.3f;
    float speed = 1.5f;
    // Metres per second squared pulling the particles down: 0 drifts like dust, more falls like confetti.
    float gravity = 0.0f;
    Vec4 color{0.8f, 0.75f, 0.65f, 0.8f};

    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    bool IsEmitting() const { return emitting; }
    // A puff: count particles at once, whether or not the emitter is emitting; the renderer
    // takes them at its next frame (headless, they are dropped past kMaxBurst).
    void Emit(int count) { burst = std::min(kMaxBurst, burst + std::max(0, count)); }
    int TakeBurst() { return std::exchange(burst, 0); }

    static constexpr int kMaxBurst = 64;

private:
    int burst = 0;
};

}  // namespace scoop
