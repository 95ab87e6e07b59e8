/*
 * Draws a scene with instanced GL calls in two steps. Prepare makes no GL calls: it advances the
 * particles, updates the batches and lays out the moving, see-through and particle instances in
 * streamData. Submit uploads the static changes and the stream, then draws opaque meshes, blob
 * shadows, see-through runs and particles in that order. Both instance buffers are cut into
 * regions measured in instances, and each vertex array has its region's start built in, so moving
 * a region means pointing its arrays again. Init must succeed before Submit, and once more after
 * ContextLost.
 */
#include "app/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/GlShader.h"
#include "app/GlState.h"
#include "app/PrimitiveMeshes.h"
#include "app/SceneShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

// These index meshes, which Init fills in the order of the PrimitiveMesh values.
constexpr int kPlaneMesh = static_cast<int>(PrimitiveMesh::Plane);
constexpr int kQuadMesh = static_cast<int>(PrimitiveMesh::Quad);
// Direction the sunlight travels: from above, behind the camera's left shoulder, so the faces
// a player sees are lit and the right-hand sides fall into a soft shade.
const Vec3 kLightDir = glm::normalize(Vec3(0.45f, -1.0f, 0.55f));
// Room a region keeps beyond what it holds, so that a few more instances do not lay the
// buffer out anew.
size_t Roomy(size_t n) { return n + n / 4 + 64; }
// The stream is sent whole each frame, room included: it keeps less.
size_t StreamRoom(size_t n) { return n + n / 2 + 8; }

}  // namespace

// With no program there is nothing to delete, as after ContextLost. Run regions may hold vertex
// array names that are still 0, which GL ignores when deleting.
SceneRenderer::~SceneRenderer() {
    if (!program) return;
    for (Mesh& m : meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (Regions* r : {&statics, &stream}) {
        glDeleteVertexArrays(kBuckets, r->vaos.data());
        glDeleteBuffers(1, &r->buffer);
    }
    for (RunRegion& r : runRegions) glDeleteVertexArrays(static_cast<GLsizei>(r.vaos.size()), r.vaos.data());
    glDeleteProgram(program);
    GlState::Deleted();
}

// The GL names died with the context, so they are dropped, not deleted: the same numbers could
// later belong to objects of a new context. The batches are reset too, so that the next Prepare
// gathers the static instances from the start.
void SceneRenderer::ContextLost() {
    program = 0;
    meshes = {};
    runRegions.clear();
    statics = Regions{};
    stream = Regions{};
    batches.Reset();
}

bool SceneRenderer::Init(std::string& error) {
    GlState::Forget();
    // The element buffer binding belongs to the bound vertex array, so the index uploads below
    // would otherwise alter whichever one was left bound.
    GlState::BindVertexArray(0);
    program = GlShader::Build(shaders::kSceneVertex, shaders::kSceneFragment, error);
    if (!program) return false;
    viewProjLoc = glGetUniformLocation(program, "uViewProj");
    lightDirLoc = glGetUniformLocation(program, "uLightDir");
    emissionScaleLoc = glGetUniformLocation(program, "uEmissionScale");
    for (int i = 0; i < PrimitiveMeshes::kCount; ++i) {
        const MeshData data = PrimitiveMeshes::Build(static_cast<PrimitiveMesh>(i));
        Mesh& m = meshes[static_cast<size_t>(i)];
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    // Only names are made here; storage follows in UploadStatic and UploadStream, once the sizes
    // are known.
    glGenBuffers(1, &statics.buffer);
    glGenBuffers(1, &stream.buffer);
    glGenVertexArrays(kBuckets, statics.vaos.data());
    glGenVertexArrays(kBuckets, stream.vaos.data());
    GlState::BindVertexArray(0);
    return true;
}

// Buckets 0 to 5 are numbered like their meshes; the shadow bucket comes after them and draws its
// blobs on planes.
int SceneRenderer::MeshOfBucket(int bucket) { return bucket == SceneBatches::kShadows ? kPlaneMesh : bucket; }

// Needs the target vertex array to be bound already, since GL records the pointers and the buffer
// there. The matrix takes attributes 3 to 6, then come colour, emission and uv in 7 to 9;
// attribute 7, for example, starts 4 * 16 = 64 bytes into an instance.
void SceneRenderer::PointInstances(GLuint buffer, size_t byteOffset) {
    ++stats.instancesPointed;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint i = 0; i < 7; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(byteOffset + i * sizeof(Vec4)));
    }
}

// The instance offset is counted in instances, not bytes. It has to be part of the pointers
// because glDrawElementsInstanced takes no first instance.
void SceneRenderer::MakeVertexArray(GLuint vao, int mesh, GLuint buffer, size_t instanceOffset) {
    const Mesh& m = meshes[static_cast<size_t>(mesh)];
    GlState::BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, uv)));
    // A divisor of 1 makes these attributes advance once per instance instead of once per vertex.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    PointInstances(buffer, instanceOffset * sizeof(Instance));
}

// Prefers the main camera if it belongs to this scene and is active, then the first one found, and
// searches the full list only when that one is disabled. Null means the frame shows just its
// background.
Camera* SceneRenderer::FindCamera(Scene& scene) {
    if (Camera* c = Camera::main.Get(); c && c->GetNode()->GetScene() == &scene && c->IsActiveAndEnabled()) return c;
    if (Camera* c = scene.FindComponent<Camera>(); c && c->Enabled()) return c;
    for (Camera* c : scene.FindComponents<Camera>()) {
        if (c->Enabled()) return c;
    }
    return nullptr;
}

glm::mat4 SceneRenderer::ViewProjection(const Camera& camera, float aspect) {
    const Node* n = camera.GetNode();
    // The engine's camera space looks along +z (left-handed); GL's looks along -z, hence the
    // flip. Scale is ignored, as WorldToScreenPoint ignores it.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), n->Position()) * glm::mat4_cast(n->Rotation());
    // A point 5 units ahead has z = 5 in the engine's camera space and -5 after the flip, which is
    // where glm::perspective expects visible things.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    const glm::mat4 proj = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
    return proj * flip * glm::inverse(cameraToWorld);
}

// Particles advance even when there is no camera or no area to draw on, so they do not freeze
// meanwhile. The early return comes before the aspect ratio is worked out, which keeps a height of
// 0 out of the division.
void SceneRenderer::Prepare(Scene& scene, int width, int height, float dt) {
    stats = Stats{};
    particles.Advance(scene, dt);
    Camera* camera = FindCamera(scene);
    frame = Frame{};
    frame.width = width;
    frame.height = height;
    frame.background = camera ? camera->backgroundColor : Vec4(0.55f, 0.78f, 0.95f, 1.0f);
    streamData.clear();
    if (!camera || width <= 0 || height <= 0) return;
    frame.hasCamera = true;
    frame.viewProj = ViewProjection(*camera, static_cast<float>(width) / static_cast<float>(height));
    const Node* camNode = camera->GetNode();
    const Vec3 camForward = camNode->Forward();
    batches.Update(scene, camNode->Position(), camForward, shadowHeight);

    sparks.clear();
    const Vec3 right = camNode->Right();
    const Vec3 up = camNode->Up();
    particles.ForEach([&](const ParticleField::Particle& p) {
        // A particle grows from 0.6 to 1.4 times its size while its alpha fades to nothing:
        // halfway through its lifetime it has exactly its own size and half its alpha.
        const float t = p.age / p.lifetime;
        const float size = p.size * (0.6f + 0.8f * t);
        Instance inst;
        // The camera's axes serve as the columns of the matrix, so the quad's -z side is turned to
        // the viewer wherever the camera looks.
        inst.model = glm::mat4(Vec4(right * size, 0.0f), Vec4(up * size, 0.0f), Vec4(camForward * size, 0.0f), Vec4(p.position, 1.0f));
        inst.color = Vec4(Vec3(p.color), p.color.a * (1.0f - t));
        inst.emission = Vec4(0.0f, 0.0f, 0.0f, SceneBatches::kParticle);
        inst.uv = Vec4(1.0f, 1.0f, 0.0f, 0.0f);
        sparks.push_back(inst);
    });
    stats.particles = static_cast<int>(sparks.size());

    // The stream: each bucket's movers in a region of its own (laid out again only when one
    // outgrows its room), then a region for each see-through run and the particles, all in one
    // upload.
    bool outgrown = false;
    for (int b = 0; b < kBuckets; ++b) {
        if (batches.Moving(b).size() > stream.capacity[static_cast<size_t>(b)]) outgrown = true;
    }
    if (outgrown || !stream.laidOut) {
        // Prepare leaves GL alone, so the flag tells Submit to point the vertex arrays at the new
        // offsets. It stays set through frames that Submit ends early.
        stream.stale = true;
        size_t at = 0;
        for (int b = 0; b < kBuckets; ++b) {
            // A bucket with 10 movers gets room for 10 + 5 + 8 = 23 instances, so only a 24th
            // forces another layout.
            stream.offset[static_cast<size_t>(b)] = at;
            // Rooms only grow: movers come and go every frame, and a new layout points every
            // bucket's vertex array anew.
            stream.capacity[static_cast<size_t>(b)] =
                std::max(stream.capacity[static_cast<size_t>(b)], StreamRoom(batches.Moving(b).size()));
            at += stream.capacity[static_cast<size_t>(b)];
        }
        stream.laidOut = true;
    }
    // Offsets rise with the bucket number, so the last bucket that is not empty decides how far
    // the upload must reach.
    size_t end = 0;
    for (int b = 0; b < kBuckets; ++b) {
        if (!batches.Moving(b).empty()) end = stream.offset[static_cast<size_t>(b)] + batches.Moving(b).size();
    }
    // The runs: consecutive see-through instances of one mesh, order kept; the particles last.
    runs.clear();
    const auto& kinds = batches.TransparentMeshes();
    // Meshes 0, 0, 2, 0 give three runs, of 2, 1 and 1 instances. Joining the last one to the
    // first would save a call but break the farthest-first order.
    for (size_t i = 0; i < kinds.size();) {
        size_t j = i + 1;
        while (j < kinds.size() && kinds[j] == kinds[i]) ++j;
        runs.push_back(Run{kinds[i], i, j - i});
        i = j;
    }
    seeThroughRuns = runs.size();
    if (!sparks.empty()) runs.push_back(Run{kQuadMesh, 0, sparks.size()});
    // The regions never shrink, so each keeps its room and its vertex arrays when a later frame
    // has fewer runs.
    if (runRegions.size() < runs.size()) runRegions.resize(runs.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        RunRegion& r = runRegions[k];
        if (runs[k].count > r.capacity) r.capacity = StreamRoom(runs[k].count);
    }
    // The run regions follow the movers'; a region that moved is pointed at anew when drawn.
    size_t at = stream.offset[kBuckets - 1] + stream.capacity[kBuckets - 1];
    // When one region grows, all those behind it shift; DrawRun notices this by comparing offsets.
    for (RunRegion& r : runRegions) {
        r.offset = at;
        at += r.capacity;
    }
    if (!runs.empty()) end = runRegions[runs.size() - 1].offset + runs.back().count;
    // The unused room between regions is uploaded along with the rest but not drawn, because the
    // draw calls go by the real counts.
    streamData.resize(end);
    for (int b = 0; b < kBuckets; ++b) {
        const auto& m = batches.Moving(b);
        std::copy(m.begin(), m.end(), streamData.begin() + static_cast<std::ptrdiff_t>(stream.offset[static_cast<size_t>(b)]));
    }
    for (size_t k = 0; k < runs.size(); ++k) {
        const Run& run = runs[k];
        // The particles, if there are any, are the run at index seeThroughRuns; every run before
        // it reads from the sorted see-through instances.
        const Instance* from = k == seeThroughRuns ? sparks.data() : batches.Transparent().data() + run.first;
        std::copy(from, from + run.count, streamData.begin() + static_cast<std::ptrdiff_t>(runRegions[k].offset));
    }
}

// The buffer must already have storage for the range, as glBufferSubData cannot enlarge it. The
// position is given in instances.
void SceneRenderer::Upload(GLuint buffer, size_t firstInstance, const Instance* data, size_t count) {
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstInstance * sizeof(Instance)),
                    static_cast<GLsizeiptr>(count * sizeof(Instance)), data);
    ++stats.uploads;
    stats.uploadedBytes += count * sizeof(Instance);
}

// Lays the whole buffer out anew when a bucket has outgrown its room, and otherwise sends only
// what changed. Sizes here include holes, since these take up places too.
void SceneRenderer::UploadStatic() {
    bool layout = !statics.laidOut;
    for (int b = 0; b < kBuckets; ++b) {
        if (batches.Static(b).instances.size() > statics.capacity[static_cast<size_t>(b)]) layout = true;
    }
    if (layout) {
        size_t at = 0;
        for (int b = 0; b < kBuckets; ++b) {
            statics.offset[static_cast<size_t>(b)] = at;
            // A bucket of 100 instances gets room for 100 + 25 + 64 = 189.
            statics.capacity[static_cast<size_t>(b)] =
                std::max(statics.capacity[static_cast<size_t>(b)], Roomy(batches.Static(b).instances.size()));
            at += statics.capacity[static_cast<size_t>(b)];
        }
        statics.bytes = at * sizeof(Instance);
        glBindBuffer(GL_ARRAY_BUFFER, statics.buffer);
        // This discards the buffer's old contents, so every bucket is sent again below, even those
        // that did not change, and each vertex array is pointed at its new offset.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(statics.bytes), nullptr, GL_DYNAMIC_DRAW);
        for (int b = 0; b < kBuckets; ++b) {
            const auto& data = batches.Static(b).instances;
            Upload(statics.buffer, statics.offset[static_cast<size_t>(b)], data.data(), data.size());
            MakeVertexArray(statics.vaos[static_cast<size_t>(b)], MeshOfBucket(b), statics.buffer,
                            statics.offset[static_cast<size_t>(b)]);
        }
        statics.laidOut = true;
        batches.ClearChanges();
        return;
    }
    for (int b = 0; b < kBuckets; ++b) {
        const SceneBatches::Bucket& bucket = batches.Static(b);
        const size_t base = statics.offset[static_cast<size_t>(b)];
        // After compaction the places no longer match what the GPU holds, so the whole bucket
        // goes. That also covers anything appended since.
        if (bucket.rewritten) {
            Upload(statics.buffer, base, bucket.instances.data(), bucket.instances.size());
            continue;
        }
        if (bucket.changed.empty()) continue;
        // Changed instances in runs; a short gap is cheaper sent along than a call of its own.
        changedRuns.assign(bucket.changed.begin(), bucket.changed.end());
        // Runs can only be found in sorted indexes. An index may occur twice, for instance when it
        // was appended and blanked before an upload; it simply falls into the same run.
        std::sort(changedRuns.begin(), changedRuns.end());
        size_t i = 0;
        while (i < changedRuns.size()) {
            size_t j = i + 1;
            while (j < changedRuns.size() && changedRuns[j] <= changedRuns[j - 1] + 8) ++j;
            // Changes at 3, 5 and 20 make two uploads: 3 to 5, with the untouched 4 sent along,
            // and 20 alone, because it lies beyond 5 + 8.
            const size_t first = changedRuns[i];
            Upload(statics.buffer, base + first, bucket.instances.data() + first, changedRuns[j - 1] + 1 - first);
            i = j;
        }
    }
    batches.ClearChanges();
}

void SceneRenderer::UploadStream() {
    if (streamData.empty()) return;
    const size_t bytes = streamData.size() * sizeof(Instance);
    // Storage at least doubles when it is too small, so a slowly growing stream seldom
    // reallocates. The buffer keeps its name, so vertex arrays pointing at it remain valid.
    if (bytes > stream.bytes) {
        stream.bytes = std::max(bytes, stream.bytes * 2);
        glBindBuffer(GL_ARRAY_BUFFER, stream.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.bytes), nullptr, GL_STREAM_DRAW);
    }
    Upload(stream.buffer, 0, streamData.data(), streamData.size());
}

// The count is what GL has to step through, holes included, while drawn feeds the statistics and
// skips a bucket made up of holes alone. With 100 instances and 10 holes, GL gets 100 and the
// statistics 90.
void SceneRenderer::Draw(GLuint vao, int mesh, size_t count, size_t drawn) {
    if (count == 0 || drawn == 0) return;
    GlState::BindVertexArray(vao);
    glDrawElementsInstanced(GL_TRIANGLES, meshes[static_cast<size_t>(mesh)].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(drawn);
}

// The mesh at a given place in the run order can differ from frame to frame, so a region keeps one
// vertex array per mesh, made when first needed.
void SceneRenderer::DrawRun(size_t region, const Run& run) {
    if (run.count == 0) return;
    RunRegion& r = runRegions[region];
    const auto m = static_cast<size_t>(run.mesh);
    if (r.vaos[m] == 0) glGenVertexArrays(1, &r.vaos[m]);
    // Pointing is repeated only when the region has moved since this mesh last used it.
    if (r.pointedAt[m] != r.offset) {
        MakeVertexArray(r.vaos[m], run.mesh, stream.buffer, r.offset);
        r.pointedAt[m] = r.offset;
    }
    GlState::BindVertexArray(r.vaos[m]);
    glDrawElementsInstanced(GL_TRIANGLES, meshes[m].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(run.count);
}

void SceneRenderer::Submit() {
    const Vec4 bg = frame.background;
    GlState::Viewport(frame.width, frame.height);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    GlApi::ClearDepth(1.0f);
    // glClear obeys the depth mask, and the previous Submit ended with it off; without this line
    // the old depths would remain.
    GlState::DepthMask(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.hasCamera) return;
    UploadStatic();
    UploadStream();
    if (stream.stale) {
        for (int b = 0; b < kBuckets; ++b) {
            MakeVertexArray(stream.vaos[static_cast<size_t>(b)], MeshOfBucket(b), stream.buffer,
                            stream.offset[static_cast<size_t>(b)]);
        }
        stream.stale = false;
    }

    GlState::UseProgram(program);
    glUniformMatrix4fv(viewProjLoc, 1, GL_FALSE, &frame.viewProj[0][0]);
    glUniform3fv(lightDirLoc, 1, &kLightDir[0]);
    glUniform1f(emissionScaleLoc, Shader::GetGlobalFloat("EmissionStrenght", 1.0f));
    GlState::Enable(GL_DEPTH_TEST, true);
    // Meshes wind counter-clockwise seen from outside in world space; the z flip of the view
    // mirrors that, so front faces reach the screen clockwise.
    GlState::SceneFaces();
    GlState::Enable(GL_CULL_FACE, true);
    GlState::Enable(GL_BLEND, false);

    for (int m = 0; m < SceneBatches::kMeshes; ++m) {
        const auto& still = batches.Static(m);
        // All places are drawn, since holes may lie anywhere among the live instances; they cost
        // vertices but no pixels.
        Draw(statics.vaos[static_cast<size_t>(m)], m, still.instances.size(), still.Live());
        Draw(stream.vaos[static_cast<size_t>(m)], m, batches.Moving(m).size(), batches.Moving(m).size());
    }
    GlState::Enable(GL_BLEND, true);
    GlState::AlphaBlending();
    // Blended surfaces are still tested against the opaque depths but write none, so they cannot
    // cut away one another or the particles.
    GlState::DepthMask(false);
    // Shadows are drawn before the see-through runs, which therefore blend over them.
    const auto& shadows = batches.Static(SceneBatches::kShadows);
    Draw(statics.vaos[SceneBatches::kShadows], kPlaneMesh, shadows.instances.size(), shadows.Live());
    const size_t movingShadows = batches.Moving(SceneBatches::kShadows).size();
    Draw(stream.vaos[SceneBatches::kShadows], kPlaneMesh, movingShadows, movingShadows);
    // The see-through runs, farthest first, then the particles (seen from both sides).
    for (size_t k = 0; k < seeThroughRuns; ++k) DrawRun(k, runs[k]);
    GlState::Enable(GL_CULL_FACE, false);
    // The particle run is the last one, and its index is also that of its region. The blend, cull
    // and depth mask states are left as they are; the next Submit that draws sets each of them
    // again.
    if (runs.size() > seeThroughRuns) DrawRun(seeThroughRuns, runs.back());
}

}  // namespace scoop
