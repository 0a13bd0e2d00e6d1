// ProceduralImages — the pictures the game draws without image files: the star field, and simple vector-like
// icons (disc, heart, gem, shaded ball, rounded panel) drawn from distance functions, antialiased.
// Every image is RGBA8, rows bottom-up.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include <glm/glm.hpp>

// Named apart from the UI framework's Image component: one program, one meaning per class name.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

namespace ProceduralImages {
// A tileable field of stars over faint nebula clouds; alpha carries each star's twinkle phase.
PixelImage StarField(int size, uint32_t seed);
PixelImage Disc(int size);            // white, soft-edged
PixelImage Heart(int size);           // white heart with a darker rim, to be tinted
PixelImage Gem(int size);             // cyan faceted diamond
PixelImage Ball(int size);            // a shaded white sphere, to be tinted with the ball's colour
// A shaded sphere painted by `albedo` of the surface normal (x right, y up, z towards the viewer).
PixelImage Ball(int size, const std::function<glm::vec3(const glm::vec3& normal)>& albedo);
PixelImage Panel(int size, float radius);   // white rounded square for 9-slice-free panels and bars
}
