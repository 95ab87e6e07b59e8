/*
 * Lets a scene be drawn into an offscreen picture and then stretched over the screen. Init builds
 * the scaling program, Bind makes the storage when needed and directs drawing into it, and
 * DrawToScreen samples the part that Bind recorded as used. DrawToScreen therefore needs a Bind
 * that returned true before it.
 */
#include "app/SceneTarget.h"

#include "app/GlShader.h"
#include "app/GlState.h"

namespace scoop {
namespace {

// One triangle that covers the screen, its corners made from the vertex index.
constexpr const char* kVertex = R"(
out highp vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vUv runs from 0 to 1 over the screen, and uArea shrinks that to the part drawn. Alpha is written
// as 1, whatever the scene left there.
constexpr const char* kFragment = R"(
in highp vec2 vUv;
uniform sampler2D uScene;
uniform highp vec2 uArea;  // the used part of the picture
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv * uArea).rgb, 1.0);
}
)";

}  // namespace

SceneTarget::~SceneTarget() {
    // Init makes the vertex array after the program, and Bind refuses to work without one, so no
    // program means nothing to delete.
    if (!program) return;
    Release();
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    GlState::Deleted();
}

bool SceneTarget::Init(std::string& error) {
    program = GlShader::Build(kVertex, kFragment, error);
    if (!program) return false;
    GlState::UseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uScene"), 0);
    areaLoc = glGetUniformLocation(program, "uArea");
    glGenVertexArrays(1, &vao);
    checked = false;
    return true;
}

void SceneTarget::ContextLost() {
    // Zeroed names keep Release and the destructor from deleting what went with the context, and
    // make the next Bind build a new picture.
    program = vao = framebuffer = color = depth = 0;
    storage = used = glm::ivec2(0);
    checked = false;
}

void SceneTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (framebuffer || color) GlState::Deleted();
    framebuffer = color = depth = 0;
    storage = glm::ivec2(0);
}

bool SceneTarget::Bind(glm::ivec2 size, glm::ivec2 room) {
    // The room grows to hold the used corner: size 800 x 600 with room 640 x 720 gives 800 x 720.
    room = glm::max(room, size);
    if (!program || size.x <= 0 || size.y <= 0) return false;
    if (room != storage || !framebuffer) {
        Release();
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &color);
        glGenRenderbuffers(1, &depth);
        GlState::BindTexture(color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, room.x, room.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, room.x, room.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        GlState::BindFramebuffer(framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (!checked) {
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                GlState::BindFramebuffer(0);
                // Release leaves framebuffer at 0, so a later Bind tries again.
                Release();
                return false;
            }
            checked = true;
        }
        storage = room;
    }
    GlState::BindFramebuffer(framebuffer);
    used = size;
    return true;
}

void SceneTarget::DrawToScreen(glm::ivec2 screen) {
    GlState::BindFramebuffer(0);
    GlState::Viewport(screen.x, screen.y);
    GlState::Enable(GL_DEPTH_TEST, false);
    GlState::Enable(GL_CULL_FACE, false);
    GlState::Enable(GL_BLEND, false);
    GlState::UseProgram(program);
    // A used width of 540 in a room of 1080 gives 0.5, so the screen's right edge reads the middle
    // of the texture and not the unused rest.
    glUniform2f(areaLoc, static_cast<float>(used.x) / static_cast<float>(storage.x),
                static_cast<float>(used.y) / static_cast<float>(storage.y));
    GlState::BindTexture(color);
    GlState::BindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace scoop
