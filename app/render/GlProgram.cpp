/*
 * Turns a pair of GLSL sources into a linked GL program and feeds its uniforms. Build compiles
 * both stages through Compile, links them and keeps the program id only when the link succeeds.
 * After that, Use makes the program current, and each Set finds its location through Location's
 * cache and writes to whichever program is current, so Use has to come before Set. All of it needs
 * a current GL context, the destructor included.
 */
#include "app/render/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include "engine/Log.h"

namespace {
// Returns 0 after logging the driver's message, cut to 2047 characters by the buffer. On success
// the caller owns the shader and must delete it.
GLuint Compile(const std::string& name, GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    Log::Error("Renderer: shader '", name, "' (", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
               ") does not compile: ", log);
    glDeleteShader(shader);
    return 0;
}
}

GlProgram::~GlProgram()
{
    if (mProgram) glDeleteProgram(mProgram);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource)
{
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Both stages are compiled before either result is checked, so one run logs the errors of
    // both.
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, fs);
    glLinkProgram(mProgram);
    // Detached, the shaders go at once: attached, a deleted shader keeps its compiled form (the driver's
    // intermediate code, some 0.9 MB over the game's programs) for as long as the program lives.
    glDetachShader(mProgram, vs);
    glDetachShader(mProgram, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(mProgram, sizeof(log), nullptr, log);
        Log::Error("Renderer: program '", name, "' does not link: ", log);
        glDeleteProgram(mProgram);
        mProgram = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const { glUseProgram(mProgram); }

// The cache compares the addresses of the names, not their letters, so pass string literals: a
// buffer reused for another name would get the first name's location. A name the program lacks
// gives -1, which is cached too and which the glUniform calls silently ignore.
int GlProgram::Location(const char* uniform)
{
    auto it = mLocations.find(uniform);
    if (it != mLocations.end()) return it->second;
    const int location = glGetUniformLocation(mProgram, uniform);
    mLocations.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void GlProgram::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void GlProgram::Set(const char* uniform, const glm::vec2& value) { glUniform2fv(Location(uniform), 1, glm::value_ptr(value)); }
void GlProgram::Set(const char* uniform, const glm::vec3& value) { glUniform3fv(Location(uniform), 1, glm::value_ptr(value)); }
void GlProgram::Set(const char* uniform, const glm::vec4& value) { glUniform4fv(Location(uniform), 1, glm::value_ptr(value)); }
void GlProgram::Set(const char* uniform, const glm::mat3& value)
{
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat4& value)
{
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
