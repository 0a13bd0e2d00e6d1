/*
 * Turns primitive calls into a growing triangle list and copies it out as a Mesh. Solid shapes
 * work out corners in local space and pass them to Quad or OutwardTriangle, which end in Triangle;
 * there the corners go through the top matrix, get one normal and one colour, and are appended to
 * three parallel arrays. Colour, jitter, seed and matrix must be set before the shape they are
 * meant for. Building leaves the builder as it was, so more can be added afterwards.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace {

// Both kinds of step can be undone, so different inputs give different results; zero stays zero.
uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// The low 24 bits fit a float exactly, so the result covers 0 to 1, both ends included.
float Unit(uint32_t x) { return static_cast<float>(Hash(x) & 0xFFFFFF) / static_cast<float>(0xFFFFFF); }

// Two vectors perpendicular to `axis` and to each other.
void Basis(const glm::vec3& axis, glm::vec3& u, glm::vec3& v)
{
    // A helper nearly parallel to the axis would give a cross product close to zero, so steep axes
    // use x. The axis must have unit length, or v will not.
    const glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    u = glm::normalize(glm::cross(helper, axis));
    v = glm::cross(axis, u);
}

} // namespace

MeshBuilder& MeshBuilder::PushMatrix(const glm::mat4& matrix)
{
    // The newest matrix acts on a point first, then those pushed before it.
    mStack.push_back(mStack.back() * matrix);
    return *this;
}

MeshBuilder& MeshBuilder::PopMatrix()
{
    // The identity at the bottom stays, so back() remains valid after one pop too many.
    if (mStack.size() > 1) mStack.pop_back();
    return *this;
}

glm::vec3 MeshBuilder::Place(const glm::vec3& p) const { return glm::vec3(mStack.back() * glm::vec4(p, 1.0f)); }

Color MeshBuilder::FaceColor()
{
    if (mJitter <= 0.0f) return mColor;
    // Each jittered face advances the seed, so shades depend on the order of calls.
    mSeed = Hash(mSeed + 0x9E3779B9u);
    // With jitter 0.12, k runs from 0.88 to 1.12.
    const float k = 1.0f + mJitter * (2.0f * Unit(mSeed) - 1.0f);
    auto channel = [k](float c) { return std::fmin(std::fmax(c * k, 0.0f), 1.0f); };
    return {channel(mColor.r), channel(mColor.g), channel(mColor.b), mColor.a};
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const glm::vec3 pa = Place(a), pb = Place(b), pc = Place(c);
    // Front faces wind clockwise seen from outside; in this left-handed world that is the side the plain cross
    // product points to.
    glm::vec3 normal = glm::cross(pb - pa, pc - pa);
    const float length = glm::length(normal);
    if (length < 1e-12f) return;                 // degenerate: nothing to draw
    normal /= length;
    // Drawn after the degenerate check, so a skipped triangle does not advance the shade sequence.
    const Color color = FaceColor();
    for (const glm::vec3& p : {pa, pb, pc}) {
        mPositions.push_back(p);
        mNormals.push_back(normal);
        mColors.push_back(color);
    }
}

void MeshBuilder::OutwardTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside)
{
    const glm::vec3 normal = glm::cross(b - a, c - a);
    // The vector from `inside` to the face's centre points outwards; if the normal disagrees, b
    // and c are swapped. All four points are in local space, before the matrix.
    if (glm::dot(normal, (a + b + c) / 3.0f - inside) >= 0.0f) Triangle(a, b, c);
    else Triangle(a, c, b);
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
{
    const float saved = mJitter;
    const Color color = FaceColor();         // one shade for both halves of the face
    const Color keep = mColor;
    // Triangle calls FaceColor again, so the shade becomes the base colour with jitter off;
    // otherwise the halves would differ. Both are restored below, while the seed stays advanced.
    mColor = color;
    mJitter = 0.0f;
    Triangle(a, b, c);
    Triangle(a, c, d);
    mJitter = saved;
    mColor = keep;
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size)
{
    const glm::vec3 h = size * 0.5f;
    auto corner = [&](float x, float y, float z) { return center + glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Seen from outside each face goes clockwise.
    Quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1));   // -z
    Quad(corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1));       // +z
    Quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1));   // -x
    Quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1));       // +x
    Quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1));       // +y
    Quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1));   // -y
}

void MeshBuilder::Icosphere(const glm::vec3& center, float radius, int subdivisions, float jitter, uint32_t seed)
{
    // The golden ratio makes these twelve corners a regular icosahedron, which is then scaled to
    // the unit sphere.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> vertices = {
        {-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1},
    };
    for (glm::vec3& v : vertices) v = glm::normalize(v);
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4}, {11, 10, 2}, {10, 7, 6},
        {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8}, {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10},
        {8, 6, 7}, {9, 8, 1},
    };
    // Each level splits a face into four: 20, 80, 320. Zero or less keeps the plain icosahedron.
    for (int level = 0; level < subdivisions; ++level) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        auto middle = [&](uint32_t a, uint32_t b) {
            // The two faces at an edge can name its ends in either order; sorting them gives one
            // key, so the midpoint is made once and shared.
            const auto key = std::minmax(a, b);
            if (auto it = middles.find(key); it != middles.end()) return it->second;
            vertices.push_back(glm::normalize((vertices[a] + vertices[b]) * 0.5f));
            const auto index = static_cast<uint32_t>(vertices.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (const auto& f : faces) {
            const uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Jitter moves shared vertices after all splitting, so neighbouring faces stay joined. The
        // factor is hashed from seed and index, so the lumps do not depend on mSeed or disturb the
        // shades.
        const float k = 1.0f + jitter * (2.0f * Unit(seed * 7919u + static_cast<uint32_t>(i)) - 1.0f);
        vertices[i] = center + vertices[i] * radius * k;
    }
    for (const auto& f : faces) OutwardTriangle(vertices[f[0]], vertices[f[1]], vertices[f[2]], center);
}

void MeshBuilder::Cylinder(const glm::vec3& center, const glm::vec3& axis, float length, float radius, int segments,
                           bool capped)
{
    // Fewer than three sides would enclose no volume.
    segments = segments < 3 ? 3 : segments;
    const glm::vec3 a = glm::normalize(axis);
    glm::vec3 u, v;
    Basis(a, u, v);
    const glm::vec3 bottom = center - a * (length * 0.5f), top = center + a * (length * 0.5f);
    auto rim = [&](int i, const glm::vec3& at) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        return at + (u * std::cos(angle) + v * std::sin(angle)) * radius;
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 b0 = rim(i, bottom), b1 = rim(i + 1, bottom), t0 = rim(i, top), t1 = rim(i + 1, top);
        const Color shade = FaceColor();     // one shade for both halves of a side
        // The same swap of colour and jitter as in Quad. Jitter is restored before the caps, so
        // each cap wedge gets its own shade.
        const Color keep = mColor;
        const float jitter = mJitter;
        mColor = shade;
        mJitter = 0.0f;
        OutwardTriangle(b0, t0, t1, center);
        OutwardTriangle(b0, t1, b1, center);
        mColor = keep;
        mJitter = jitter;
        if (capped) {
            OutwardTriangle(top, t1, t0, center);
            OutwardTriangle(bottom, b0, b1, center);
        }
    }
}

void MeshBuilder::Cone(const glm::vec3& base, const glm::vec3& tip, float radius, int segments, bool capped)
{
    segments = segments < 3 ? 3 : segments;
    // The tip must differ from the base, or there is no direction to normalise.
    const glm::vec3 a = glm::normalize(tip - base);
    glm::vec3 u, v;
    Basis(a, u, v);
    auto rim = [&](int i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        return base + (u * std::cos(angle) + v * std::sin(angle)) * radius;
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 r0 = rim(i), r1 = rim(i + 1);
        // A quarter of the way up lies inside the solid. The base centre would not do: it is in
        // the cap's plane, where the dot product is zero and tells no side.
        const glm::vec3 inside = base + (tip - base) * 0.25f;
        OutwardTriangle(r0, tip, r1, inside);
        if (capped) OutwardTriangle(base, r0, r1, inside);
    }
}

void MeshBuilder::Bipyramid(const glm::vec3& center, float radius, float topHeight, float bottomHeight, int segments)
{
    segments = segments < 3 ? 3 : segments;
    const glm::vec3 top = center + glm::vec3(0.0f, topHeight, 0.0f);
    const glm::vec3 bottom = center - glm::vec3(0.0f, bottomHeight, 0.0f);
    auto rim = [&](int i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        return center + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 r0 = rim(i), r1 = rim(i + 1);
        // The ring where the halves meet is interior, so it gets no cap; 8 segments give 16
        // triangles.
        OutwardTriangle(r0, top, r1, center);
        OutwardTriangle(r1, bottom, r0, center);
    }
}

Mesh MeshBuilder::Build(std::string name) const
{
    Mesh mesh;
    mesh.name = std::move(name);
    mesh.positions = mPositions;
    mesh.normals = mNormals;
    mesh.colors = mColors;
    // Triangles share no vertices, so indices just count up: 0, 1, 2 for the first, 3, 4, 5 for
    // the second.
    mesh.indices.resize(mPositions.size());
    for (size_t i = 0; i < mesh.indices.size(); ++i) mesh.indices[i] = static_cast<uint32_t>(i);
    return mesh;
}

MeshPtr MeshBuilder::BuildShared(std::string name) const { return std::make_shared<const Mesh>(Build(std::move(name))); }
