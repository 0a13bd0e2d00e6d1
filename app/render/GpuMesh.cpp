/*
 * Turns a CPU mesh into one interleaved vertex buffer, plus an index buffer when the mesh has
 * indices, and draws it as triangles. Upload fills in missing colours and normals, records the
 * layout in a vertex array and sets the count that Draw relies on; until then Draw does nothing.
 */
#include "app/render/GpuMesh.h"

#include <vector>
#include <epoxy/gl.h>

namespace {
struct Vertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec3 normal;
};

// Face normals for a mesh that carries none: each triangle's vertices take its normal (a vertex shared by
// several faces keeps the last one's, which only smooth meshes would notice).
std::vector<glm::vec3> FaceNormals(const Mesh& mesh)
{
    // Up is the fallback for vertices that no valid triangle touches.
    std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    const size_t count = mesh.indices.empty() ? mesh.positions.size() : mesh.indices.size();
    auto at = [&](size_t k) { return mesh.indices.empty() ? static_cast<uint32_t>(k) : mesh.indices[k]; };
    // Leftovers that make no full triangle are dropped: 7 indices give two triangles.
    for (size_t k = 0; k + 2 < count; k += 3) {
        const uint32_t a = at(k), b = at(k + 1), c = at(k + 2);
        if (a >= normals.size() || b >= normals.size() || c >= normals.size()) continue;
        // Counter-clockwise corners give a normal towards the viewer: (0,0,0), (1,0,0), (0,1,0)
        // yields (0,0,1). A triangle with almost no area has no direction and is skipped below,
        // which also avoids dividing by zero.
        const glm::vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        const float length = glm::length(n);
        if (length > 1e-12f) normals[a] = normals[b] = normals[c] = n / length;
    }
    return normals;
}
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
    // The mesh's normals count only when there is one per position; otherwise the whole set is
    // recomputed.
    const std::vector<glm::vec3> computed = mesh.normals.size() == mesh.positions.size() ? std::vector<glm::vec3>() : FaceNormals(mesh);
    const std::vector<glm::vec3>& normals = computed.empty() ? mesh.normals : computed;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        vertices[i] = {mesh.positions[i], glm::vec4(c.r, c.g, c.b, c.a), normals[i]};
    }
    // Later uploads reuse the same names and only replace the contents.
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
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    mIndexed = !indices.empty();
    if (mIndexed) {
        // The index buffer binding is stored in the vertex array, so it has to happen while mVao
        // is bound.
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
