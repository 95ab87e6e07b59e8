#pragma once

#include "app/GlApi.h"

#include <array>
#include <string>
#include <vector>

#include "app/ParticleField.h"
#include "engine/math/Math.h"

namespace scoop {

class Camera;
class Scene;

// The forward renderer of the 3D scene: every active MeshRenderer, blob shadows under those
// that cast one, and particles. Instances are batched per mesh: material colour, emission,
// pattern and texture offset travel per instance, so opaque geometry costs one draw call per
// primitive however many materials a level has.
class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int particles = 0;
    };

    // One drawn instance, as the shader reads it.
    struct Instance {
        glm::mat4 model;
        Vec4 color;
        Vec4 emission;  // rgb emission, w: the pattern (see Pattern)
        Vec4 uv;        // xy scale, zw offset of "_MainTex"
    };
    enum Pattern { kPlain = 0, kStripes = 1, kChecker = 2, kRoad = 3, kBlob = 4, kParticle = 5, kOutline = 6 };

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context.
    bool Init(std::string& error);
    // Clears to the camera's background and draws the scene into the current viewport.
    // dt advances the particles.
    void Render(Scene& scene, int width, int height, float dt) {
        Prepare(scene, width, height, dt);
        Submit();
    }
    // The two halves: the CPU side (gather, batch, sort, fill the instance data) and the GL calls.
    void Prepare(Scene& scene, int width, int height, float dt);
    void Submit();
    // The camera the scene is seen through: Camera::main, else the scene's first camera.
    static Camera* FindCamera(Scene& scene);
    // View-projection for GL clip space that agrees with Camera::WorldToScreenPoint.
    static glm::mat4 ViewProjection(const Camera& camera, float aspect);

    const Stats& LastStats() const { return stats; }
    ParticleField& Particles() { return particles; }
    // World height of the blob shadows: just above the roads and plazas (0.02 over the grass),
    // so that they do not fight with those surfaces for depth.
    float shadowHeight = 0.035f;

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Item {
        int mesh;
        float depth;
        Instance instance;
    };
    void Collect(Scene& scene, const Camera& camera);
    struct Frame {
        bool hasCamera = false;
        int width = 0, height = 0;
        Vec4 background{0.0f};
        glm::mat4 viewProj{1.0f};
        size_t shadowStart = 0, transparentStart = 0, sparkStart = 0;
    };
    Frame frame;
    void DrawRun(int mesh, const Instance* first, size_t count);

    GLuint program = 0;
    GLint viewProjLoc = -1, lightDirLoc = -1, emissionScaleLoc = -1;
    std::array<Mesh, 6> meshes{};
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    std::array<std::vector<Instance>, 6> opaque;
    std::vector<Instance> shadows;
    std::vector<Item> transparent;
    std::vector<Instance> sparks;
    std::vector<Instance> scratch;
    ParticleField particles;
    Stats stats;
};

}  // namespace scoop
