// ProceduralMesh — ready-made low-poly shapes built with MeshBuilder: simple solids, rocks, logs, gems, a
// four-legged animal and a glowing meteor. Every shape sits on y = 0 unless it says otherwise, facing +z.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/render/Mesh.h"

class ProceduralMesh {
public:
    static MeshPtr Box(const glm::vec3& size, const Color& color);                    // centred on the origin
    static MeshPtr Icosphere(float radius, int subdivisions, const Color& color);     // centred on the origin
    static MeshPtr Cone(float radius, float height, int segments, const Color& color);
    // A log lying along x: bark sides, pale cut ends, a few knots.
    static MeshPtr Log(float length, float radius, const Color& bark, const Color& wood);
    // A lumpy boulder; `squash` scales it (for example flatter or taller), `seed` picks its lumps.
    static MeshPtr Rock(float radius, const glm::vec3& squash, uint32_t seed, const Color& color);
    // A gem: eight-sided crown over a deeper pavilion, centred at its girdle.
    static MeshPtr Diamond(float radius, const Color& color);
    // A wedge rising along +z from 0 to `height` (a ramp).
    static MeshPtr Ramp(float width, float length, float height, const Color& color);
    // A hot rock with a darker crust and glowing cracks, centred on the origin.
    static MeshPtr Meteor(float radius, uint32_t seed, const Color& crust, const Color& glow);

    struct QuadrupedShape {
        glm::vec3 body{0.7f, 0.6f, 1.1f};     // box of the body
        float legLength = 0.45f;
        float legThickness = 0.16f;
        float headSize = 0.42f;
        float neckRise = 0.25f;               // head above the body's top
        float earSize = 0.12f;
        float antlers = 0.0f;                 // antler height; 0 for none
        float snout = 0.18f;
        Color coat{0.35f, 0.24f, 0.16f, 1.0f};
        Color belly{0.45f, 0.33f, 0.22f, 1.0f};
        Color detail{0.12f, 0.08f, 0.06f, 1.0f};   // nose, hooves, antlers
    };
    // A blocky four-legged animal standing on y = 0, head towards -z (it faces whoever it walks to).
    static MeshPtr Quadruped(const QuadrupedShape& shape);
};
