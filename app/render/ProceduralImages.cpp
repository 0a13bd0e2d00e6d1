/*
 * Paints RGBA images on the CPU. The icons each hand a colour function to Draw, which samples it
 * over the square from -1 to 1 and averages the samples into pixels. The star field instead adds
 * up light in a float buffer, clouds first and stars over them, and converts to bytes at the end.
 */
#include "app/render/ProceduralImages.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <glm/glm.hpp>

namespace {
constexpr int SUPERSAMPLE = 3;

PixelImage Blank(int size)
{
    PixelImage image;
    image.width = image.height = size;
    image.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
    return image;
}

// Fills an icon from a shader-like function of the point in -1..1 (y up), supersampled for clean edges.
template <typename Shade> PixelImage Draw(int size, Shade shade)
{
    PixelImage image = Blank(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec4 sum{0.0f};
            for (int sy = 0; sy < SUPERSAMPLE; ++sy)
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    // Each pixel is cut into 3 by 3 cells and sampled at their centres: for size
                    // 64 the first sample has x = (0 + 0.5/3) / 64 * 2 - 1, about -0.995. Row 0
                    // lies near y = -1, which makes the rows bottom-up.
                    const glm::vec2 p{(x + (sx + 0.5f) / SUPERSAMPLE) / size * 2.0f - 1.0f,
                                      (y + (sy + 0.5f) / SUPERSAMPLE) / size * 2.0f - 1.0f};
                    glm::vec4 c = shade(p);
                    sum += glm::vec4(glm::vec3(c) * c.w, c.w);     // average premultiplied
                }
            sum /= static_cast<float>(SUPERSAMPLE * SUPERSAMPLE);
            // Dividing by the summed alpha undoes the weighting, so an edge pixel with 3 of 9
            // samples in opaque white stays white at alpha 1/3 instead of turning grey.
            const glm::vec3 rgb = sum.w > 0.0f ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = static_cast<uint8_t>(std::clamp(rgb.x, 0.0f, 1.0f) * 255.0f + 0.5f);
            px[1] = static_cast<uint8_t>(std::clamp(rgb.y, 0.0f, 1.0f) * 255.0f + 0.5f);
            px[2] = static_cast<uint8_t>(std::clamp(rgb.z, 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = static_cast<uint8_t>(std::clamp(sum.w, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return image;
}

float Hash(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps on overflow, so large coordinates do no harm. The low 24 bits fit
    // a float exactly and give 0 to 1, both included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise on a lattice of `period` cells that wraps, so the texture tiles.
float TileNoise(float x, float y, int period, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The second modulo brings negative cells into range: with period 4, cell -1 reads cell 3.
    auto at = [&](int ix, int iy) { return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed); };
    // Smoothstep weights flatten the slope at the lattice points, which softens the grid; 0.25
    // becomes 0.156.
    const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), u), glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), u), v);
}
}

namespace ProceduralImages {

PixelImage StarField(int size, uint32_t seed)
{
    PixelImage image = Blank(size);
    std::vector<glm::vec3> light(static_cast<size_t>(size) * size, glm::vec3(0.0f));
    // Nebula: a few octaves of tiling noise, tinted magenta to blue.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float n = 0.0f, amp = 0.5f;
            int period = 4;
            for (int o = 0; o < 4; ++o) {
                // Coordinates run from 0 to period over the image, so the last column meets the
                // first. The periods are 4, 8, 16 and 32, with weights from 0.5 down to 0.0625.
                n += amp * TileNoise(x * period / static_cast<float>(size), y * period / static_cast<float>(size), period, seed + o);
                amp *= 0.5f;
                period *= 2;
            }
            // Noise up to 0.45 adds no cloud; 0.7 gives 0.55 to the power 1.6, about 0.38.
            const float cloud = std::pow(std::clamp((n - 0.45f) * 2.2f, 0.0f, 1.0f), 1.6f);
            const float hue = TileNoise(x * 3.0f / size, y * 3.0f / size, 3, seed + 17);
            light[static_cast<size_t>(y) * size + x] = cloud * glm::mix(glm::vec3(0.30f, 0.06f, 0.34f), glm::vec3(0.05f, 0.12f, 0.36f), hue);
        }
    // Stars: mostly faint points, a few bright ones with a soft halo.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(0.0f, 1.0f);
    const int count = size * size / 700;
    std::vector<float> phase(static_cast<size_t>(size) * size, 0.0f);
    for (int i = 0; i < count; ++i) {
        const float cx = uni(rng) * size, cy = uni(rng) * size;
        // One draw picks the class: about 3% large, 17% medium, 80% small. The sequence of draws
        // decides the picture for a seed, so adding or moving one changes the stars after it.
        const float big = uni(rng);
        const float radius = big > 0.97f ? 2.6f : (big > 0.8f ? 1.5f : 0.9f);
        const float brightness = big > 0.97f ? 1.0f : 0.35f + 0.5f * uni(rng);
        const glm::vec3 tint = glm::mix(glm::vec3(1.0f, 0.85f, 0.75f), glm::vec3(0.75f, 0.85f, 1.0f), uni(rng));
        const float starPhase = uni(rng);
        const int reach = static_cast<int>(std::ceil(radius * 3.0f));
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                // Stars near an edge continue on the opposite side: 2 - 8 in a 512 image lands on
                // 506. The distance below uses the unwrapped position, so the halo stays round.
                const int px = ((static_cast<int>(cx) + dx) % size + size) % size;
                const int py = ((static_cast<int>(cy) + dy) % size + size) % size;
                const float ddx = static_cast<int>(cx) + dx + 0.5f - cx, ddy = static_cast<int>(cy) + dy + 0.5f - cy;
                const float d2 = (ddx * ddx + ddy * ddy) / (radius * radius);
                const float v = brightness * (std::exp(-d2 * 2.0f) + 0.15f * std::exp(-d2 * 0.25f));
                light[static_cast<size_t>(py) * size + px] += tint * v;
                // The faint outer halo does not overwrite the phase of a neighbouring star.
                if (v > 0.1f) phase[static_cast<size_t>(py) * size + px] = starPhase;
            }
    }
    // Overlapping light may add up to more than 1 and is clamped only here.
    for (size_t i = 0; i < light.size(); ++i) {
        const glm::vec3 c = glm::clamp(light[i], glm::vec3(0.0f), glm::vec3(1.0f));
        image.rgba[i * 4 + 0] = static_cast<uint8_t>(c.x * 255.0f + 0.5f);
        image.rgba[i * 4 + 1] = static_cast<uint8_t>(c.y * 255.0f + 0.5f);
        image.rgba[i * 4 + 2] = static_cast<uint8_t>(c.z * 255.0f + 0.5f);
        image.rgba[i * 4 + 3] = static_cast<uint8_t>(phase[i] * 255.0f + 0.5f);
    }
    return image;
}

PixelImage Disc(int size)
{
    return Draw(size, [](glm::vec2 p) {
        const float d = glm::length(p);
        return glm::vec4(1.0f, 1.0f, 1.0f, std::clamp((1.0f - d) * 12.0f, 0.0f, 1.0f));
    });
}

PixelImage Heart(int size)
{
    return Draw(size, [](glm::vec2 p) {
        // The classic implicit heart, scaled to fill the square.
        const glm::vec2 q{p.x * 1.15f, p.y * 1.15f + 0.15f};
        const float a = q.x * q.x + q.y * q.y - 0.6f;
        // Negative inside the curve, so -f * 60 saturates to 1 a short way in.
        const float f = a * a * a - q.x * q.x * q.y * q.y * q.y;
        const float inside = std::clamp(-f * 60.0f, 0.0f, 1.0f);
        const float shade = 0.78f + 0.22f * std::clamp(q.y + 0.3f - q.x * 0.3f, 0.0f, 1.0f);
        const float highlight = std::exp(-glm::dot(q - glm::vec2(-0.35f, 0.45f), q - glm::vec2(-0.35f, 0.45f)) * 30.0f);
        return glm::vec4(glm::vec3(shade) + highlight * 0.6f, inside);
    });
}

PixelImage Gem(int size)
{
    return Draw(size, [](glm::vec2 p) {
        // A cut gem seen from the side: a flat crown over a pointed pavilion, with facets by angle.
        const float top = 0.45f, girdle = 0.15f;
        // The half width is 0.55 at the top, 0.9 at the girdle and 0 at the tip, y = -0.85.
        const float halfWidth = p.y > girdle ? 0.9f - (p.y - girdle) / (top - girdle) * 0.35f : 0.9f * (p.y + 0.85f) / (girdle + 0.85f);
        const bool inside = p.y < top && p.y > -0.85f && std::abs(p.x) < halfWidth;
        const float edge = std::min(std::min(top - p.y, p.y + 0.85f), halfWidth - std::abs(p.x));
        const float alpha = inside ? std::clamp(edge * 40.0f, 0.0f, 1.0f) : 0.0f;
        const int facet = static_cast<int>(std::floor((p.x + 1.0f) * (p.y > girdle ? 3.0f : 2.0f)));
        // Stepping by 37 modulo 5 scatters the brightness: facets 0 to 4 give 0.7, 0.85, 1, 0.775
        // and 0.925.
        const float light = 0.7f + 0.3f * static_cast<float>((facet * 37) % 5) / 4.0f;
        const glm::vec3 colour = glm::vec3(0.35f, 0.95f, 1.0f) * light + (p.y > girdle ? 0.15f : 0.0f);
        return glm::vec4(colour, alpha);
    });
}

PixelImage Ball(int size)
{
    return Ball(size, [](const glm::vec3&) { return glm::vec3(1.0f); });
}

PixelImage Ball(int size, const std::function<glm::vec3(const glm::vec3& normal)>& albedo)
{
    return Draw(size, [&albedo](glm::vec2 p) {
        const float d = glm::length(p);
        const float alpha = std::clamp((0.96f - d) * 30.0f, 0.0f, 1.0f);
        // The max guards the corners outside the sphere, where the root would be NaN. albedo is
        // called there too, with a normal longer than 1 and z = 0.
        const float z = std::sqrt(std::max(0.0f, 1.0f - d * d));
        const glm::vec3 n{p.x, p.y, z};
        const float diffuse = std::max(glm::dot(n, glm::normalize(glm::vec3(-0.5f, 0.6f, 0.65f))), 0.0f);
        const float spec = std::pow(std::max(glm::dot(n, glm::normalize(glm::vec3(-0.35f, 0.45f, 1.0f))), 0.0f), 40.0f);
        return glm::vec4(albedo(n) * (0.35f + 0.65f * diffuse) + spec * 0.8f, alpha);
    });
}

PixelImage Panel(int size, float radius)
{
    return Draw(size, [radius](glm::vec2 p) {
        // Signed distance to a rounded square. With radius 0.5 the edge point (1, 0) gives 0, the
        // corner (1, 1) gives 0.21 and is cut off, and the centre gives -1.
        const glm::vec2 q = glm::abs(p) - glm::vec2(1.0f - radius);
        const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        return glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(-d * 40.0f, 0.0f, 1.0f));
    });
}

}  // namespace ProceduralImages
