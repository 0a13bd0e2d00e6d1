// MeshBuilder — assembles flat-shaded low-poly meshes from primitives (triangles, boxes, icospheres, cylinders,
// cones), each placed by the current matrix and painted in the current colour.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/render/Mesh.h"

class MeshBuilder {
public:
    // Painting and placement, applied to every primitive that follows.
    MeshBuilder& SetColor(const Color& color) { mColor = color; return *this; }
    // Each face's colour is scaled by a random factor in 1 ± amount: facets read as facets.
    MeshBuilder& SetShadeJitter(float amount, uint32_t seed = 1) { mJitter = amount; mSeed = seed ? seed : 1; return *this; }
    MeshBuilder& PushMatrix(const glm::mat4& matrix);
    MeshBuilder& PopMatrix();

    // Primitives. A triangle's front winds clockwise seen from the front (the world is left-handed); the closed
    // shapes below face outwards whatever order they are built in.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void Box(const glm::vec3& center, const glm::vec3& size);
    // Subdivided icosahedron; `jitter` moves each corner along its radius by up to that fraction (rocks).
    void Icosphere(const glm::vec3& center, float radius, int subdivisions, float jitter = 0.0f, uint32_t seed = 1);
    // Along `axis` (normalised here) through `center`.
    void Cylinder(const glm::vec3& center, const glm::vec3& axis, float length, float radius, int segments,
                  bool capped = true);
    void Cone(const glm::vec3& base, const glm::vec3& tip, float radius, int segments, bool capped = true);
    // Two pyramids base to base (a gem): `segments` sides, apexes at center ± axis·height/2.
    void Bipyramid(const glm::vec3& center, float radius, float topHeight, float bottomHeight, int segments);

    Mesh Build(std::string name) const;
    MeshPtr BuildShared(std::string name) const;

private:
    glm::vec3 Place(const glm::vec3& p) const;
    void OutwardTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside);
    Color FaceColor();

    std::vector<glm::vec3> mPositions;
    std::vector<glm::vec3> mNormals;
    std::vector<Color> mColors;
    std::vector<glm::mat4> mStack{glm::mat4(1.0f)};
    Color mColor = Color::White();
    float mJitter = 0.0f;
    uint32_t mSeed = 1;
};
