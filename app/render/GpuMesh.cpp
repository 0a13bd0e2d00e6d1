#include "app/render/GpuMesh.h"

#include <vector>
#include <epoxy/gl.h>

namespace {
struct Vertex {
    glm::vec3 position;
    glm::vec4 color;
};
}

GpuMesh::~GpuMesh()
{
    if (mIbo) glDeleteBuffers(1, &mIbo);
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
}

void GpuMesh::Upload(const Mesh& mesh)
{
    const std::vector<uint32_t>& indices = mesh.indices;
    std::vector<Vertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        vertices[i] = {mesh.positions[i], glm::vec4(c.r, c.g, c.b, c.a)};
    }
    if (!mVao) {
        glGenVertexArrays(1, &mVao);
        glGenBuffers(1, &mVbo);
        glGenBuffers(1, &mIbo);
    }
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    mIndexed = !indices.empty();
    if (mIndexed) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
        mCount = static_cast<int>(indices.size());
    } else {
        mCount = static_cast<int>(vertices.size());
    }
    glBindVertexArray(0);
}

void GpuMesh::Draw() const
{
    if (mCount == 0) return;
    glBindVertexArray(mVao);
    if (mIndexed) glDrawElements(GL_TRIANGLES, mCount, GL_UNSIGNED_INT, nullptr);
    else glDrawArrays(GL_TRIANGLES, 0, mCount);
    glBindVertexArray(0);
}
