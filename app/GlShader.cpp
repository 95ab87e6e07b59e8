/*
 * Turns two shader bodies into a linked GL program. Build compiles the vertex stage, then the
 * fragment stage, and links them; the first failure fills the error text, releases what was
 * created so far and returns 0. A current GL context is needed throughout, even for choosing the
 * version line.
 */
#include "app/GlShader.h"

#include <vector>

namespace scoop {
namespace {

std::string Log(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zeroed character is kept, so an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint Compile(GLenum stage, const char* body, std::string& error) {
    // GLSL requires the version line before anything else, so bodies must not bring their own. The
    // precision line supplies the default that ES fragment shaders lack for floats.
    const std::string source = std::string(GlShader::VersionLine()) + "precision mediump float;\n" + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + Log(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* GlShader::VersionLine() {
    return GlApi::IsDesktop() ? "#version 330 core\n" : "#version 300 es\n";
}

GLuint GlShader::Build(const char* vertexBody, const char* fragmentBody, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program,
    // so callers have a single object to manage.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader link: " + Log(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace scoop
