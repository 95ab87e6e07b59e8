#pragma once

#include "app/GlApi.h"

#include <string>

namespace scoop {

// Shader bodies are written in the GLSL ES 3.00 subset so that a phone or browser build reuses
// them; only the version line differs between desktop GL 3.3 core and GLES 3.0.
class GlShader {
public:
    // Compiles and links; 0 and an error message (with the driver's log) on failure.
    static GLuint Build(const char* vertexBody, const char* fragmentBody, std::string& error);
    static const char* VersionLine();
};

}  // namespace scoop
