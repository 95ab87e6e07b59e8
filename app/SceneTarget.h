#pragma once

#include "app/GlApi.h"

#include <string>

#include "engine/math/Math.h"

namespace scoop {

// An offscreen picture for the 3D scene at less than the screen's resolution (a colour
// texture and a depth buffer), and the pass that scales it up onto the screen with bilinear
// filtering before the HUD is drawn over it at full resolution.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Needs a current GL context; again after ContextLost once the context is back.
    bool Init(std::string& error);
    void ContextLost();
    // Draws go to the picture's corner of `size`, in storage of `room` (made again only when
    // the room changes, so the scale can step without a new picture); false if the GL could
    // not make it.
    bool Bind(glm::ivec2 size, glm::ivec2 room);
    // Back to the screen, the picture scaled up over all of it.
    void DrawToScreen(glm::ivec2 screen);

private:
    void Release();
    GLuint program = 0, vao = 0;
    GLint areaLoc = -1;
    GLuint framebuffer = 0, color = 0, depth = 0;
    glm::ivec2 storage{0};
    glm::ivec2 used{0};
    // The first picture of a context is checked with the GL (a wait for the GPU in a browser);
    // the same kind of picture is complete after that.
    bool checked = false;
};

}  // namespace scoop
