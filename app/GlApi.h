#pragma once

// OpenGL for the app: libepoxy's loader on the desktop (3.3 core or GLES 3.0), the browser's
// WebGL2 through emscripten's GLES 3.0 headers. The renderer keeps to what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace scoop::GlApi {

// Desktop OpenGL rather than OpenGL ES / WebGL (decides the shaders' version line).
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The context's version times ten (33 for 3.3); WebGL2 counts as 30.
inline int Version() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

// glClearDepth is desktop GL's; GLES and WebGL name it glClearDepthf.
inline void ClearDepth(float depth) {
#ifdef __EMSCRIPTEN__
    glClearDepthf(depth);
#else
    glClearDepth(depth);
#endif
}

}  // namespace scoop::GlApi
