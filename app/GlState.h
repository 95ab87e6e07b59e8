#pragma once

#include "app/GlApi.h"

namespace scoop {

// What GlState knows of the state; -1 (or false) for not known.
struct GlKnownState {
    int depthTest = -1, cullFace = -1, blend = -1, depthMask = -1;
    bool blendFunc = false, sceneFaces = false;
    long program = -1, vao = -1, texture = -1, framebuffer = -1;
    int viewportW = -1, viewportH = -1;
};

// The GL state the app's passes set, remembered so that a call that would change nothing is
// not made: in the browser every GL call is a crossing into JavaScript and WebGL's checks, and
// the scene, the scale-up and the HUD each set their state every frame. All of the app's GL
// state changes go through here; Forget() when a context is made or comes back, whose state
// is then unknown.
class GlState {
public:
    static void Forget() { s = State{}; }

    static void Enable(GLenum cap, bool on) {
        int& known = cap == GL_DEPTH_TEST ? s.depthTest : cap == GL_CULL_FACE ? s.cullFace : s.blend;
        if (known == static_cast<int>(on)) return;
        known = on;
        if (on) {
            glEnable(cap);
        } else {
            glDisable(cap);
        }
    }
    static void DepthMask(bool on) {
        if (s.depthMask == static_cast<int>(on)) return;
        s.depthMask = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    // Source-alpha blending of colour, alpha added over (the only blending the app uses).
    static void AlphaBlending() {
        if (s.blendFunc) return;
        s.blendFunc = true;
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Depth less-or-equal, back faces culled, clockwise front faces (see SceneRenderer).
    static void SceneFaces() {
        if (s.sceneFaces) return;
        s.sceneFaces = true;
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
    }
    static void UseProgram(GLuint program) {
        if (s.program == static_cast<long>(program)) return;
        s.program = program;
        glUseProgram(program);
    }
    static void BindVertexArray(GLuint vao) {
        if (s.vao == static_cast<long>(vao)) return;
        s.vao = vao;
        glBindVertexArray(vao);
    }
    // Texture unit 0 is the only one the app uses.
    static void BindTexture(GLuint texture) {
        if (s.texture == static_cast<long>(texture)) return;
        s.texture = texture;
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    static void BindFramebuffer(GLuint framebuffer) {
        if (s.framebuffer == static_cast<long>(framebuffer)) return;
        s.framebuffer = framebuffer;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    static void Viewport(int width, int height) {
        if (s.viewportW == width && s.viewportH == height) return;
        s.viewportW = width;
        s.viewportH = height;
        glViewport(0, 0, width, height);
    }
    // A name being deleted may be what is bound: the next bind must be made for real.
    static void Deleted() {
        s.program = s.vao = s.texture = s.framebuffer = -1;
    }

private:
    using State = GlKnownState;
    static inline State s{};
};

}  // namespace scoop
