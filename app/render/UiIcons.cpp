#include "app/render/UiIcons.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include "app/render/UiRenderer.h"
#include "game/screens/Icons.h"

namespace {

constexpr float PI = 3.14159265f;

// Coverage of a shape given by its signed distance (negative inside) over [-1, 1]², as white RGBA rows.
template <typename Distance> std::vector<uint8_t> Rasterise(int size, Distance distance)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float cover = 0.0f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const glm::vec2 p{(x + (sx + 0.5f) / 4.0f) / size * 2.0f - 1.0f,
                                      (y + (sy + 0.5f) / 4.0f) / size * 2.0f - 1.0f};
                    cover += distance(p) <= 0.0f ? 1.0f / 16.0f : 0.0f;
                }
            rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(cover * 255.0f));
        }
    return rgba;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside a convex or star polygon, by winding; only the sign is read.
float OutsidePolygon(glm::vec2 p, const std::vector<glm::vec2>& poly)
{
    int winding = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        if (a.y <= p.y) {
            if (b.y > p.y && Cross(b - a, p - a) > 0.0f) ++winding;
        } else if (b.y <= p.y && Cross(b - a, p - a) < 0.0f) {
            --winding;
        }
    }
    return winding != 0 ? -1.0f : 1.0f;
}

void Polygon(UiRenderer& renderer, int icon, int size, const std::vector<glm::vec2>& poly)
{
    renderer.SetSprite(icon, size, size, Rasterise(size, [&](glm::vec2 p) { return OutsidePolygon(p, poly); }).data());
}

template <typename Distance> void Shape(UiRenderer& renderer, int icon, int size, Distance distance)
{
    renderer.SetSprite(icon, size, size, Rasterise(size, distance).data());
}

// A rounded box of half extents `half` and corner `radius` centred at the origin.
float Box(glm::vec2 p, glm::vec2 half, float radius)
{
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

} // namespace

namespace UiIcons {

void Register(UiRenderer& renderer)
{
    Polygon(renderer, ICON_PLAY, 96, {{-0.55f, -0.75f}, {0.8f, 0.0f}, {-0.55f, 0.75f}});

    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = PI / 2.0f + i * PI / 5.0f;
        const float r = i % 2 == 0 ? 0.98f : 0.45f;
        star.push_back({std::cos(a) * r, std::sin(a) * r - 0.06f});
    }
    Polygon(renderer, ICON_STAR, 128, star);

    // A white frame with round corners and a hollow middle: the nine-slice keeps its 47-texel border.
    const int frame = 96;
    const std::vector<uint8_t> pixels = Rasterise(frame, [](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p) - glm::vec2(1.0f - 0.9f);
        const float outer = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - 0.88f;
        return outer <= 0.0f && outer > -0.26f ? -1.0f : 1.0f;
    });
    renderer.SetSprite(ICON_FRAME, frame, frame, pixels.data(), glm::vec4(47.0f));

    // menu
    Shape(renderer, ICON_PAUSE, 96, [](glm::vec2 p) {
        return std::min(Box(p - glm::vec2(-0.36f, 0.0f), {0.2f, 0.72f}, 0.08f),
                        Box(p - glm::vec2(0.36f, 0.0f), {0.2f, 0.72f}, 0.08f));
    });
    Shape(renderer, ICON_SPINNER, 96, [](glm::vec2 p) {
        const float ring = std::abs(glm::length(p) - 0.7f) - 0.16f;
        const float angle = std::atan2(p.y, p.x);                     // a quarter left open, top right
        return angle > 0.15f && angle < PI / 2.0f + 0.15f ? std::max(ring, 0.02f) : ring;
    });
    Shape(renderer, ICON_LOCK, 96, [](glm::vec2 p) {
        const float body = Box(p - glm::vec2(0.0f, -0.32f), {0.7f, 0.5f}, 0.14f);
        const glm::vec2 q = p - glm::vec2(0.0f, 0.2f);
        const float arch = std::abs(glm::length(q) - 0.42f) - 0.12f;
        const float shackle = q.y >= 0.0f ? arch : std::abs(std::abs(q.x) - 0.42f) - 0.12f;
        const float hole = -Box(p - glm::vec2(0.0f, -0.32f), {0.09f, 0.18f}, 0.08f);
        return std::max(std::min(body, std::max(shackle, -q.y - 0.3f)), hole);
    });
    Shape(renderer, ICON_VIDEO, 96, [](glm::vec2 p) {
        const float body = Box(p - glm::vec2(-0.2f, 0.0f), {0.62f, 0.5f}, 0.16f);
        const float lens = OutsidePolygon(p, {{0.38f, 0.0f}, {0.95f, -0.45f}, {0.95f, 0.45f}});
        return std::min(body, lens);
    });
    Shape(renderer, ICON_SHOP, 96, [](glm::vec2 p) {
        const float bag = Box(p - glm::vec2(0.0f, -0.25f), {0.72f, 0.62f}, 0.16f);
        const glm::vec2 q = p - glm::vec2(0.0f, 0.37f);
        const float handle = std::max(std::abs(glm::length(q) - 0.34f) - 0.1f, -q.y);
        return std::min(bag, handle);
    });
    Shape(renderer, ICON_NOTE, 96, [](glm::vec2 p) {
        const glm::vec2 h = p - glm::vec2(-0.3f, -0.55f);
        const float head = glm::length(glm::vec2(h.x * 0.8f + h.y * 0.35f, h.y * 1.1f - h.x * 0.2f)) - 0.3f;
        const float stem = Box(p - glm::vec2(-0.04f, 0.12f), {0.08f, 0.7f}, 0.02f);
        const float flag = OutsidePolygon(p, {{-0.1f, 0.82f}, {0.12f, 0.82f}, {0.62f, 0.3f}, {0.5f, 0.2f}, {0.04f, 0.5f}});
        return std::min(std::min(head, stem), flag);
    });
    Shape(renderer, ICON_TROPHY, 96, [](glm::vec2 p) {
        const glm::vec2 c = p - glm::vec2(0.0f, 0.38f);
        const float cup = std::max(glm::length(glm::vec2(c.x, std::min(c.y, 0.0f) * 1.3f)) - 0.56f, c.y - 0.38f);
        const float handles = std::max(std::abs(glm::length(glm::vec2(std::abs(c.x) - 0.52f, c.y - 0.1f)) - 0.22f) - 0.07f,
                                       -std::abs(c.x) + 0.5f);
        const float stem = Box(p - glm::vec2(0.0f, -0.38f), {0.09f, 0.3f}, 0.02f);
        const float foot = Box(p - glm::vec2(0.0f, -0.76f), {0.42f, 0.12f}, 0.06f);
        return std::min(std::min(cup, handles), std::min(stem, foot));
    });
}

} // namespace UiIcons
