// GpuMesh — a mesh's positions, per-vertex colours and triangle indices in GL buffers.
#pragma once
#include <cstdint>
#include <span>
#include <glm/glm.hpp>

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Colours may be empty (white); indices may be empty (every three vertices are a triangle).
    void Upload(std::span<const glm::vec3> positions, std::span<const glm::vec4> colors, std::span<const uint32_t> indices);
    void Draw() const;
    bool IsEmpty() const { return mCount == 0; }

private:
    unsigned mVao = 0, mVbo = 0, mIbo = 0;
    int mCount = 0;
    bool mIndexed = false;
};
