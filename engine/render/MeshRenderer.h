#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

enum class PrimitiveMesh { Box = 0, Cylinder = 1, Sphere = 2, Cone = 3, Plane = 4, Quad = 5 };

// Draws a generated primitive with a material. Reading the material through GetMaterial
// gives this renderer its own copy (changes then touch only it); SetMaterial shares an asset.
class MeshRenderer : public Behaviour {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    MaterialAsset material;
    bool castShadow = false;  // a blob shadow under it

    Material& GetMaterial();
    const Material* SharedMaterial() const { return material.get(); }
    void SetMaterial(MaterialAsset asset) {
        material = std::move(asset);
        ownsCopy = false;
    }

private:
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
