// GpuMesh — an engine Mesh's positions, per-vertex colours and triangle indices in GL buffers.
#pragma once
#include <cstdint>
#include "engine/render/Mesh.h"

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Missing colours read white; without indices every three vertices are a triangle; missing normals are
    // worked out per face (the lit shader lights each vertex by its face's normal).
    void Upload(const Mesh& mesh);
    void Draw() const;
    bool IsEmpty() const { return mCount == 0; }

private:
    unsigned mVao = 0, mVbo = 0, mIbo = 0;
    int mCount = 0;
    bool mIndexed = false;
};
