#include "app/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/GlShader.h"
#include "app/PrimitiveMeshes.h"
#include "app/SceneShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

constexpr int kPlaneMesh = static_cast<int>(PrimitiveMesh::Plane);
constexpr int kQuadMesh = static_cast<int>(PrimitiveMesh::Quad);
// Direction the sunlight travels: from above, behind the camera's left shoulder, so the faces
// a player sees are lit and the right-hand sides fall into a soft shade.
const Vec3 kLightDir = glm::normalize(Vec3(0.45f, -1.0f, 0.55f));

float PatternOf(const Material& m) {
    if (m.texture == "stripes") return SceneRenderer::kStripes;
    if (m.texture == "checker") return SceneRenderer::kChecker;
    if (m.texture == "road") return SceneRenderer::kRoad;
    if (m.texture == "outline") return SceneRenderer::kOutline;
    // A soft disc of its colour, unlit, like the blob shadows: the light a lamp throws.
    if (m.texture == "glow") return SceneRenderer::kBlob;
    return SceneRenderer::kPlain;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (!program) return;
    for (Mesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteProgram(program);
}

bool SceneRenderer::Init(std::string& error) {
    program = GlShader::Build(shaders::kSceneVertex, shaders::kSceneFragment, error);
    if (!program) return false;
    viewProjLoc = glGetUniformLocation(program, "uViewProj");
    lightDirLoc = glGetUniformLocation(program, "uLightDir");
    emissionScaleLoc = glGetUniformLocation(program, "uEmissionScale");
    glGenBuffers(1, &instanceBuffer);
    for (int i = 0; i < PrimitiveMeshes::kCount; ++i) {
        const MeshData data = PrimitiveMeshes::Build(static_cast<PrimitiveMesh>(i));
        Mesh& m = meshes[static_cast<size_t>(i)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, uv)));
        for (GLuint a = 3; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
    return true;
}

Camera* SceneRenderer::FindCamera(Scene& scene) {
    if (Camera* c = Camera::main.Get(); c && c->GetNode()->GetScene() == &scene && c->IsActiveAndEnabled()) return c;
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
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    const glm::mat4 proj = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
    return proj * flip * glm::inverse(cameraToWorld);
}

void SceneRenderer::Collect(Scene& scene, const Camera& camera) {
    for (auto& bucket : opaque) bucket.clear();
    shadows.clear();
    transparent.clear();
    sparks.clear();
    const Node* camNode = camera.GetNode();
    const Vec3 camPos = camNode->Position();
    const Vec3 camForward = camNode->Forward();
    static const Material fallback;
    for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
        if (!r->Enabled()) continue;
        const int mesh = std::clamp(static_cast<int>(r->mesh), 0, PrimitiveMeshes::kCount - 1);
        const Material& mat = r->SharedMaterial() ? *r->SharedMaterial() : fallback;
        const Node* node = r->GetNode();
        Instance inst;
        inst.model = node->LocalToWorld();
        inst.color = mat.color;
        inst.emission = Vec4(mat.emission, PatternOf(mat));
        inst.uv = Vec4(mat.textureScale, mat.GetTextureOffset("_MainTex"));
        const Vec3 pos(inst.model[3]);
        if (mat.transparent || mat.color.a < 0.999f) {
            transparent.push_back(Item{mesh, glm::dot(pos - camPos, camForward), inst});
        } else {
            opaque[static_cast<size_t>(mesh)].push_back(inst);
        }
        if (r->castShadow) {
            const Vec3 s = node->LossyScale();
            const float d = 1.2f * std::max(std::abs(s.x), std::abs(s.z));
            Instance blob;
            blob.model = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(pos.x, shadowHeight, pos.z)), Vec3(d, 1.0f, d));
            blob.color = Vec4(0.05f, 0.08f, 0.12f, 0.32f);
            blob.emission = Vec4(0.0f, 0.0f, 0.0f, kBlob);
            blob.uv = Vec4(1.0f, 1.0f, 0.0f, 0.0f);
            shadows.push_back(blob);
        }
    }
    // Farthest first, so see-through surfaces blend over what lies behind them.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    const Vec3 right = camNode->Right();
    const Vec3 up = camNode->Up();
    particles.ForEach([&](const ParticleField::Particle& p) {
        const float t = p.age / p.lifetime;
        const float size = p.size * (0.6f + 0.8f * t);
        Instance inst;
        inst.model = glm::mat4(Vec4(right * size, 0.0f), Vec4(up * size, 0.0f), Vec4(camForward * size, 0.0f), Vec4(p.position, 1.0f));
        inst.color = Vec4(Vec3(p.color), p.color.a * (1.0f - t));
        inst.emission = Vec4(0.0f, 0.0f, 0.0f, kParticle);
        inst.uv = Vec4(1.0f, 1.0f, 0.0f, 0.0f);
        sparks.push_back(inst);
    });
}

void SceneRenderer::DrawRun(int mesh, const Instance* first, size_t count) {
    if (count == 0) return;
    const Mesh& m = meshes[static_cast<size_t>(mesh)];
    const size_t offset = static_cast<size_t>(first - scratch.data()) * sizeof(Instance);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint i = 0; i < 7; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + i * sizeof(Vec4)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(count);
}

void SceneRenderer::Prepare(Scene& scene, int width, int height, float dt) {
    stats = Stats{};
    particles.Advance(scene, dt);
    Camera* camera = FindCamera(scene);
    frame = Frame{};
    frame.width = width;
    frame.height = height;
    frame.background = camera ? camera->backgroundColor : Vec4(0.55f, 0.78f, 0.95f, 1.0f);
    scratch.clear();
    if (!camera || width <= 0 || height <= 0) return;
    frame.hasCamera = true;
    frame.viewProj = ViewProjection(*camera, static_cast<float>(width) / static_cast<float>(height));
    Collect(scene, *camera);
    // Everything of the frame goes up in one buffer; each run points its attributes into it.
    for (const auto& bucket : opaque) scratch.insert(scratch.end(), bucket.begin(), bucket.end());
    frame.shadowStart = scratch.size();
    scratch.insert(scratch.end(), shadows.begin(), shadows.end());
    frame.transparentStart = scratch.size();
    for (const Item& it : transparent) scratch.push_back(it.instance);
    frame.sparkStart = scratch.size();
    scratch.insert(scratch.end(), sparks.begin(), sparks.end());
    stats.particles = static_cast<int>(sparks.size());
}

void SceneRenderer::Submit() {
    const Vec4 bg = frame.background;
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    GlApi::ClearDepth(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.hasCamera || scratch.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = scratch.size() * sizeof(Instance);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scratch.data());

    glUseProgram(program);
    glUniformMatrix4fv(viewProjLoc, 1, GL_FALSE, &frame.viewProj[0][0]);
    glUniform3fv(lightDirLoc, 1, &kLightDir[0]);
    glUniform1f(emissionScaleLoc, Shader::GetGlobalFloat("EmissionStrenght", 1.0f));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise seen from outside in world space; the z flip of the view
    // mirrors that, so front faces reach the screen clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    size_t at = 0;
    for (size_t m = 0; m < opaque.size(); ++m) {
        DrawRun(static_cast<int>(m), scratch.data() + at, opaque[m].size());
        at += opaque[m].size();
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawRun(kPlaneMesh, scratch.data() + frame.shadowStart, shadows.size());
    // Consecutive see-through instances of one mesh share a draw call; order is kept.
    for (size_t i = 0; i < transparent.size();) {
        size_t j = i + 1;
        while (j < transparent.size() && transparent[j].mesh == transparent[i].mesh) ++j;
        DrawRun(transparent[i].mesh, scratch.data() + frame.transparentStart + i, j - i);
        i = j;
    }
    glDisable(GL_CULL_FACE);
    DrawRun(kQuadMesh, scratch.data() + frame.sparkStart, sparks.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace scoop
