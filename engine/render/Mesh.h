// Mesh — triangles as plain data for the app's renderer: positions, normals, per-vertex colours, indices.
// Flat-shaded low-poly meshes repeat a vertex per face, so every triangle has its own normal and colour.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Color.h"

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;            // three per triangle
    uint64_t version = 0;                     // bumped by whoever changes the data, so the app re-uploads then

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
};

// Meshes are shared by every renderer that shows them and never change once built.
using MeshPtr = std::shared_ptr<const Mesh>;
