#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"

namespace scoop {

class Scene;

// The particles of every emitter in a scene, simulated by the renderer: they are decoration,
// so they use their own random numbers and never touch the game's.
class ParticleField {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
        float gravity;
        Vec4 color;
    };

    // Spawns for emitters whose flag is on and moves every live particle; particles of an
    // emitter that stopped or went away live out their lifetime.
    void Advance(Scene& scene, float dt);
    void Clear() { emitters.clear(); }

    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (const auto& e : emitters) {
            for (const Particle& p : e.particles) fn(p);
        }
    }
    size_t Count() const;

    static constexpr size_t kMaxPerEmitter = 256;

private:
    struct EmitterState {
        Ref<ParticleEmitter> emitter;
        float pending = 0.0f;  // fractional particles owed by the rate
        std::vector<Particle> particles;
    };
    float NextUnit();
    void Spawn(EmitterState& state, const ParticleEmitter& e, Vec3 origin);

    std::vector<EmitterState> emitters;
    std::vector<ParticleEmitter*> found;  // the scene's emitters, gathered each frame
    uint32_t rng = 0x9e3779b9u;
};

}  // namespace scoop
