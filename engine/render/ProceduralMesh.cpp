/*
 * Composes meshes from MeshBuilder primitives. Each public function fills a fresh builder and
 * returns its shared, read-only mesh, so equal arguments give equal geometry. The builder's
 * setters can be chained, while a primitive returns nothing and ends the statement. Colour and
 * jitter stay in force until set again, so the order of the parts matters in shapes of several
 * colours.
 */
#include "engine/render/ProceduralMesh.h"

#include <cmath>
#include <numbers>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/render/MeshBuilder.h"

namespace {

// Alpha is kept, and a channel pushed past 1 stops there.
Color Scale(const Color& c, float k)
{
    auto f = [k](float v) { return std::fmin(std::fmax(v * k, 0.0f), 1.0f); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

} // namespace

MeshPtr ProceduralMesh::Box(const glm::vec3& size, const Color& color)
{
    MeshBuilder b;
    b.SetColor(color).Box(glm::vec3(0.0f), size);
    return b.BuildShared("Box");
}

MeshPtr ProceduralMesh::Icosphere(float radius, int subdivisions, const Color& color)
{
    MeshBuilder b;
    b.SetColor(color).Icosphere(glm::vec3(0.0f), radius, subdivisions);
    return b.BuildShared("Icosphere");
}

MeshPtr ProceduralMesh::Cone(float radius, float height, int segments, const Color& color)
{
    MeshBuilder b;
    b.SetColor(color).Cone(glm::vec3(0.0f), glm::vec3(0.0f, height, 0.0f), radius, segments);
    return b.BuildShared("Cone");
}

MeshPtr ProceduralMesh::Log(float length, float radius, const Color& bark, const Color& wood)
{
    MeshBuilder b;
    const glm::vec3 center{0.0f, radius, 0.0f};
    b.SetColor(bark).SetShadeJitter(0.12f, 11).Cylinder(center, {1, 0, 0}, length, radius, 9, false);
    b.SetColor(wood).SetShadeJitter(0.0f);
    // The end discs are centred on the cuts, so half of their 0.04 sticks out. Sharing the bark's
    // axis and 9 segments, they have corners in line with its own.
    b.Cylinder(center - glm::vec3(length * 0.5f, 0, 0), {1, 0, 0}, 0.04f, radius * 0.92f, 9, true);
    b.Cylinder(center + glm::vec3(length * 0.5f, 0, 0), {1, 0, 0}, 0.04f, radius * 0.92f, 9, true);
    // Knots: small dark stubs on the bark.
    b.SetColor(Scale(bark, 0.7f));
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * length * 0.3f;
        const float a = 1.1f + 2.1f * static_cast<float>(i);
        const glm::vec3 dir{0.0f, std::sin(a), std::cos(a)};
        // The base, at 0.85 of the radius, is buried: the flat sides of a 9-sided bark come no
        // nearer the axis than about 0.94. The tip stands out at 1.25.
        b.Cone(center + glm::vec3(x, 0, 0) + dir * (radius * 0.85f), center + glm::vec3(x, 0, 0) + dir * (radius * 1.25f),
               radius * 0.18f, 4);
    }
    return b.BuildShared("Log");
}

MeshPtr ProceduralMesh::Rock(float radius, const glm::vec3& squash, uint32_t seed, const Color& color)
{
    MeshBuilder b;
    // The scale acts first, then the lift. With radius 1 and squash.y 0.5 the centre is at 0.425,
    // which would set a smooth rock 0.075 below y = 0.
    b.PushMatrix(glm::translate(glm::mat4(1.0f), {0.0f, radius * squash.y * 0.85f, 0.0f}) *
                 glm::scale(glm::mat4(1.0f), squash));
    b.SetColor(color).SetShadeJitter(0.15f, seed).Icosphere(glm::vec3(0.0f), radius, 1, 0.22f, seed);
    return b.BuildShared("Rock");
}

MeshPtr ProceduralMesh::Diamond(float radius, const Color& color)
{
    MeshBuilder b;
    // The lower half is twice as deep as the upper: 1.1 against 0.55 of the radius.
    b.SetColor(color).SetShadeJitter(0.18f, 5).Bipyramid(glm::vec3(0.0f), radius, radius * 0.55f, radius * 1.1f, 8);
    return b.BuildShared("Diamond");
}

MeshPtr ProceduralMesh::Ramp(float width, float length, float height, const Color& color)
{
    MeshBuilder b;
    b.SetColor(color);
    const float w = width * 0.5f, l = length * 0.5f;
    const glm::vec3 a{-w, 0, -l}, c{w, 0, -l}, d{-w, 0, l}, e{w, 0, l}, f{-w, height, l}, g{w, height, l};
    // At this z the slope is at 0.7 of the height, so 0.3 lies well inside the wedge; `face`
    // relies on that to turn triangles outwards.
    const glm::vec3 inside{0.0f, height * 0.3f, l * 0.4f};
    auto face = [&](const glm::vec3& p, const glm::vec3& q, const glm::vec3& r) {
        const glm::vec3 n = glm::cross(q - p, r - p);
        if (glm::dot(n, (p + q + r) / 3.0f - inside) >= 0.0f) b.Triangle(p, q, r);
        else b.Triangle(p, r, q);
    };
    face(a, c, g); face(a, g, f);                   // the slope
    face(d, e, g); face(d, g, f);                   // the back wall
    face(a, d, f); face(c, e, g);                   // the sides
    face(a, c, e); face(a, e, d);                   // the floor
    return b.BuildShared("Ramp");
}

MeshPtr ProceduralMesh::Meteor(float radius, uint32_t seed, const Color& crust, const Color& glow)
{
    MeshBuilder b;
    // Built before any jitter is set, so the core's colour is even.
    b.SetColor(glow).Icosphere(glm::vec3(0.0f), radius * 0.8f, 1);
    // Crust plates around the glowing core leave bright cracks between them.
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 6.0f;
        // Plates alternate above and below the middle, 60 degrees apart.
        const float e = (i % 2 == 0 ? 0.5f : -0.5f);
        const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a), e, std::sin(a)));
        b.SetColor(Scale(crust, 0.85f + 0.05f * static_cast<float>(i % 3))).SetShadeJitter(0.1f, seed + static_cast<uint32_t>(i));
        // Before jitter a plate can reach 0.45 + 0.55 = 1 radius from the centre, past the core's
        // 0.8.
        b.Icosphere(dir * (radius * 0.45f), radius * 0.55f, 0, 0.2f, seed * 31u + static_cast<uint32_t>(i));
    }
    return b.BuildShared("Meteor");
}

MeshPtr ProceduralMesh::Quadruped(const QuadrupedShape& s)
{
    MeshBuilder b;
    // By default the body is centred on y = 0.75 and spans 0.45 to 1.05.
    const float bodyY = s.legLength + s.body.y * 0.5f;
    b.SetColor(s.coat).SetShadeJitter(0.08f, 3);
    b.Box({0.0f, bodyY, 0.0f}, s.body);
    // Narrower than the body, but 0.018 lower with the default sizes, so it shows underneath.
    b.SetColor(s.belly).Box({0.0f, s.legLength + s.body.y * 0.12f, 0.0f}, {s.body.x * 0.8f, s.body.y * 0.3f, s.body.z * 0.8f});
    // Legs, with dark hooves.
    const float lx = s.body.x * 0.5f - s.legThickness * 0.6f, lz = s.body.z * 0.5f - s.legThickness * 0.7f;
    // The legs are pulled in: by default their outer faces are at x = 0.334, inside the body's
    // 0.35, so the surfaces do not coincide.
    for (float x : {-lx, lx})
        for (float z : {-lz, lz}) {
            // Runs from y = 0.08, the top of the hoof, up to legLength, the underside of the body.
            b.SetColor(s.coat).Box({x, s.legLength * 0.5f + 0.04f, z}, {s.legThickness, s.legLength - 0.08f, s.legThickness});
            b.SetColor(s.detail).Box({x, 0.04f, z}, {s.legThickness * 1.05f, 0.08f, s.legThickness * 1.05f});
        }
    // Head at the front (-z), above the body.
    const glm::vec3 head{0.0f, bodyY + s.body.y * 0.5f + s.neckRise - s.headSize * 0.5f, -s.body.z * 0.5f - s.headSize * 0.35f};
    // The head's top is neckRise above the body's top. Its back reaches 0.15 of headSize into the
    // body's depth.
    b.SetColor(s.coat).Box(head, glm::vec3(s.headSize));
    b.SetColor(s.belly).Box(head + glm::vec3(0, -s.headSize * 0.15f, -s.headSize * 0.5f - s.snout * 0.5f),
                            {s.headSize * 0.55f, s.headSize * 0.45f, s.snout});
    // Centred on the snout's front face, so half of its 0.05 depth stands out.
    b.SetColor(s.detail).Box(head + glm::vec3(0, -s.headSize * 0.02f, -s.headSize * 0.5f - s.snout),
                             {s.headSize * 0.25f, s.headSize * 0.15f, 0.05f});
    for (float x : {-1.0f, 1.0f}) {
        b.SetColor(s.coat).Box(head + glm::vec3(x * s.headSize * 0.38f, s.headSize * 0.55f, s.headSize * 0.1f),
                               glm::vec3(s.earSize, s.earSize, s.earSize * 0.5f));
        if (s.antlers > 0.0f) {
            // The sign in x mirrors the pair. The second cone starts at half the first one's
            // height and leans towards -z.
            const glm::vec3 root = head + glm::vec3(x * s.headSize * 0.25f, s.headSize * 0.5f, 0.0f);
            b.SetColor(s.detail).Cone(root, root + glm::vec3(x * s.antlers * 0.4f, s.antlers, s.antlers * 0.2f), 0.05f, 4);
            b.Cone(root + glm::vec3(x * s.antlers * 0.2f, s.antlers * 0.5f, 0),
                   root + glm::vec3(x * s.antlers * 0.2f, s.antlers * 0.85f, -s.antlers * 0.35f), 0.035f, 4);
        }
    }
    // A stub of a tail at the back.
    b.SetColor(s.coat).Box({0.0f, bodyY + s.body.y * 0.25f, s.body.z * 0.5f + 0.06f}, {0.12f, 0.12f, 0.12f});
    return b.BuildShared("Quadruped");
}
