/*
 * Simulates the particles of a scene's emitters on the CPU, one Advance per time step. Advance
 * first moves and retires the living particles, then looks up the scene's emitters and spawns new
 * ones through Spawn, so a new particle first moves in the next step. Each emitter has a state
 * here that outlives it until its last particle is gone.
 */
#include "app/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {

float ParticleField::NextUnit() {
    // xorshift32: cheap, and deterministic for a given run.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleField::Spawn(EmitterState& state, const ParticleEmitter& e, Vec3 origin) {
    // At the limit new particles are dropped, not queued.
    if (state.particles.size() >= kMaxPerEmitter) return;
    // Up and outwards in a wide cone, like dust or sparkles.
    const float angle = NextUnit() * 6.2831853f;
    // Against an upward 1 this tilts the path about 19 to 39 degrees from vertical.
    const float spread = 0.35f + 0.45f * NextUnit();
    const Vec3 dir = glm::normalize(Vec3(std::cos(angle) * spread, 1.0f, std::sin(angle) * spread));
    Particle p;
    p.position = origin + Vec3(NextUnit() - 0.5f, 0.0f, NextUnit() - 0.5f) * e.size;
    p.velocity = dir * e.speed * (0.6f + 0.4f * NextUnit());
    p.age = 0.0f;
    p.lifetime = std::max(0.05f, e.lifetime * (0.8f + 0.4f * NextUnit()));
    p.size = e.size;
    p.gravity = e.gravity;
    p.color = e.color;
    state.particles.push_back(p);
}

void ParticleField::Advance(Scene& scene, float dt) {
    for (auto& state : emitters) {
        for (Particle& p : state.particles) {
            p.age += dt;
            p.position += p.velocity * dt;
            // Drag: a dt of 0.1 keeps 85 % of the velocity. The limit of 1 stops a very long step
            // from reversing it.
            p.velocity *= 1.0f - std::min(1.0f, 1.5f * dt);
            p.velocity.y -= p.gravity * dt;
        }
        auto& ps = state.particles;
        ps.erase(std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.age >= p.lifetime; }), ps.end());
    }
    scene.FindComponents(found);
    for (ParticleEmitter* e : found) {
        if (!e->Enabled()) continue;
        // Taken before the emitting test, so a burst also works on an emitter that is not emitting
        // continuously.
        const int burst = e->TakeBurst();
        if (!e->emitting && burst == 0) continue;
        auto it = std::find_if(emitters.begin(), emitters.end(),
                               [e](const EmitterState& s) { return s.emitter.Get() == e; });
        if (it == emitters.end()) {
            emitters.push_back(EmitterState{Ref<ParticleEmitter>(e), 0.0f, {}});
            // push_back may have moved the states, so the iterator is fetched again.
            it = emitters.end() - 1;
        }
        const Vec3 origin = e->GetNode()->Position();
        for (int k = 0; k < burst; ++k) Spawn(*it, *e, origin);
        if (!e->emitting) continue;
        // The fraction carries over between steps: a rate of 50 with a dt of 0.05 adds 2.5,
        // spawning two and leaving 0.5. A negative rate counts as 0.
        it->pending += std::max(0.0f, e->rate) * dt;
        while (it->pending >= 1.0f) {
            it->pending -= 1.0f;
            Spawn(*it, *e, origin);
        }
    }
    emitters.erase(std::remove_if(emitters.begin(), emitters.end(),
                                  [](const EmitterState& s) { return !s.emitter && s.particles.empty(); }),
                   emitters.end());
}

size_t ParticleField::Count() const {
    size_t n = 0;
    for (const auto& e : emitters) n += e.particles.size();
    return n;
}

}  // namespace scoop
