#pragma once

#include "app/GlApi.h"

#include <array>
#include <string>
#include <vector>

#include "app/ParticleField.h"
#include "app/SceneBatches.h"
#include "engine/math/Math.h"

namespace scoop {

class Camera;
class Scene;

// The forward renderer of the 3D scene: every active MeshRenderer, blob shadows under those
// that cast one, and particles. Instances are batched per mesh: material colour, emission,
// pattern and texture offset travel per instance, so opaque geometry costs a draw call or two
// per primitive however many materials a level has. What lies still stays on the GPU from
// frame to frame (SceneBatches); each frame uploads what moved in one buffer.
class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int particles = 0;
        int uploads = 0;      // buffer uploads this frame
        size_t uploadedBytes = 0;
        int instancesPointed = 0;  // times a vertex array's instance attributes were pointed anew
    };
    using Instance = SceneBatches::Instance;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context. After ContextLost, Init again once the context is back.
    bool Init(std::string& error);
    // The GL context is gone, and every name it gave with it: forget them without deleting,
    // and upload everything afresh after the next Init.
    void ContextLost();
    // Clears to the camera's background and draws the scene into the current viewport.
    // dt advances the particles.
    void Render(Scene& scene, int width, int height, float dt) {
        Prepare(scene, width, height, dt);
        Submit();
    }
    // The two halves: the CPU side (batches brought up to date, the frame's stream filled)
    // and the GL calls.
    void Prepare(Scene& scene, int width, int height, float dt);
    void Submit();
    // The camera the scene is seen through: Camera::main, else the scene's first camera.
    static Camera* FindCamera(Scene& scene);
    // View-projection for GL clip space that agrees with Camera::WorldToScreenPoint.
    static glm::mat4 ViewProjection(const Camera& camera, float aspect);

    const Stats& LastStats() const { return stats; }
    ParticleField& Particles() { return particles; }
    const SceneBatches& Batches() const { return batches; }
    // World height of the blob shadows: just above the roads and plazas (0.02 over the grass),
    // so that they do not fight with those surfaces for depth.
    float shadowHeight = 0.035f;

private:
    static constexpr int kBuckets = SceneBatches::kBuckets;
    struct Mesh {
        GLuint vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // A buffer of instances cut into one region per bucket, each with a vertex array that
    // reads its region, so drawing a bucket is one bind and one draw.
    struct Regions {
        GLuint buffer = 0;
        size_t bytes = 0;  // allocated
        std::array<size_t, kBuckets> offset{};    // in instances
        std::array<size_t, kBuckets> capacity{};  // in instances
        std::array<GLuint, kBuckets> vaos{};
        bool laidOut = false;
        bool stale = false;  // laid out anew; its vertex arrays point at the old regions
    };
    struct Frame {
        bool hasCamera = false;
        int width = 0, height = 0;
        Vec4 background{0.0f};
        glm::mat4 viewProj{1.0f};
    };
    // The see-through instances are drawn farthest first, so consecutive ones of one mesh share
    // a draw. WebGL 2 cannot start a draw at an instance, so each run of a frame has a region
    // of the stream of its own (the k-th run the k-th region, the particles the one after the
    // last run), with a vertex array per mesh pointed at it once: a run is one bind and one draw
    // instead of pointing seven attributes anew.
    static constexpr size_t kNowhere = static_cast<size_t>(-1);
    struct RunRegion {
        RunRegion() { pointedAt.fill(kNowhere); }
        size_t offset = 0;    // in instances
        size_t capacity = 0;  // in instances; only grows
        std::array<GLuint, SceneBatches::kMeshes> vaos{};
        std::array<size_t, SceneBatches::kMeshes> pointedAt;  // the offset each vao reads; kNowhere: none
    };
    struct Run {
        int mesh = 0;
        size_t first = 0;  // in the batches' see-through list (the particles: in sparks)
        size_t count = 0;
    };
    static int MeshOfBucket(int bucket);
    void PointInstances(GLuint buffer, size_t byteOffset);
    void MakeVertexArray(GLuint vao, int mesh, GLuint buffer, size_t instanceOffset);
    void UploadStatic();
    void UploadStream();
    void Upload(GLuint buffer, size_t firstInstance, const Instance* data, size_t count);
    void Draw(GLuint vao, int mesh, size_t count, size_t drawn);
    void DrawRun(size_t region, const Run& run);

    Frame frame;
    GLuint program = 0;
    GLint viewProjLoc = -1, lightDirLoc = -1, emissionScaleLoc = -1;
    std::array<Mesh, SceneBatches::kMeshes> meshes{};
    Regions statics;
    Regions stream;
    std::vector<Instance> streamData;  // moving regions, then a region per run
    std::vector<RunRegion> runRegions;
    std::vector<Run> runs;  // this frame's see-through runs, then the particles' (if any)
    size_t seeThroughRuns = 0;  // of runs; the particles' run, if any, is the one after them
    std::vector<Instance> sparks;
    std::vector<uint32_t> changedRuns;  // scratch: changed indices of a static bucket
    SceneBatches batches;
    ParticleField particles;
    Stats stats;
};

}  // namespace scoop
