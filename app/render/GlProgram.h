// GlProgram — one linked GLSL ES 3.00 program with its uniform locations looked up once by name.
#pragma once
#include <string>
#include <unordered_map>
#include <glm/glm.hpp>

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with a log line naming `name` when either step fails.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Use() const;
    unsigned Id() const { return mProgram; }

    int Location(const char* uniform);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, const glm::vec2& value);
    void Set(const char* uniform, const glm::vec3& value);
    void Set(const char* uniform, const glm::vec4& value);
    void Set(const char* uniform, const glm::mat3& value);
    void Set(const char* uniform, const glm::mat4& value);

private:
    unsigned mProgram = 0;
    std::unordered_map<const char*, int> mLocations;     // keyed by the literal: no string per call
};
