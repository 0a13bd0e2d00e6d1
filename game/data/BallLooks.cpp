/*
 * Turns a style number into a look, and a look into a colour for a direction from the ball's
 * centre. IsAccent holds the pattern tests, ColorAt picks the colour from its answer, and MakeMesh
 * asks both for the centre of each triangle. The table is built on first use and stays constant.
 * Noise and jitter come from a hash of a cell or an index, not a random generator, so the same
 * look gives the same picture every time.
 */
#include "game/data/BallLooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include "engine/render/MeshBuilder.h"
#include "game/core/Utils.h"

namespace {
using PATTERN = BallLook::PATTERN;

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BASE_JITTER = 0.08f;        // facets read as facets without breaking the colour
constexpr float ACCENT_JITTER = 0.04f;

// By Style, in the ball catalogue's order.
const std::array<BallLook, BallLooks::STYLE_COUNT>& Table()
{
    static const std::array<BallLook, BallLooks::STYLE_COUNT> table = [] {
        auto look = [](int32_t style, const char* name, const char* base, const char* accent, PATTERN pattern,
                       float amount = 0.0f, float grain = 0.0f) {
            // HexToColor reports no error, so a mistyped colour in a row below shows up as (0, 0,
            // 0, 0).
            return BallLook{style, name, Utils::HexToColor(base), Utils::HexToColor(accent), pattern, amount, grain};
        };
        return std::array<BallLook, BallLooks::STYLE_COUNT>{
            look(0, "normal", "#FFB400", "#FFFFFF", PATTERN::GLINT),
            look(1, "tennis", "#D4E43A", "#FFFFFF", PATTERN::SEAM),
            look(2, "basketball", "#E8772E", "#2B1A12", PATTERN::RIBS),
            look(3, "soccer", "#FFFFFF", "#1E1E1E", PATTERN::PATCHES),
            look(4, "beach", "#FFFFFF", "#E63946", PATTERN::SEGMENTS),
            look(5, "watermelon", "#3A9A3F", "#1F5E22", PATTERN::STRIPES),
            look(6, "frozen", "#BDEBFF", "#FFFFFF", PATTERN::FLECKS, 0.3f, 4.0f),
            look(7, "spider", "#D62828", "#1B1B1B", PATTERN::WEB),
            look(8, "lava", "#2B2B2B", "#FF6B00", PATTERN::FLECKS, 0.35f, 3.5f),
            look(9, "planet", "#4F6D7A", "#E8C07D", PATTERN::RING),
            look(10, "moon", "#CFCFCF", "#9E9E9E", PATTERN::FLECKS, 0.3f, 3.0f),
            look(11, "candy", "#FF8FB1", "#FFFFFF", PATTERN::SPIRAL),
            look(12, "disco", "#C0C0C0", "#FFFFFF", PATTERN::FLECKS, 0.5f, 12.0f),
            look(13, "pumpkin", "#F28C28", "#3E7B27", PATTERN::GOURD),
            look(14, "emerald", "#2ECC71", "#A9F5C8", PATTERN::FLECKS, 0.35f, 9.0f),
        };
    }();
    return table;
}

// Mixes the bits so that neighbouring inputs give unrelated outputs. The products wrap modulo
// 2^32, which is well defined for unsigned values.
uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Gives all points of one grid cell the same value from 0 to 1. With grain 4, (0.3, -0.1, 0.9)
// scales to (1.2, -0.4, 3.6) and falls in cell (1, -1, 3); floor, unlike a plain cast, keeps the
// cells on both sides of zero the same size.
float CellNoise(const glm::vec3& p, float grain)
{
    const glm::ivec3 cell = glm::ivec3(glm::floor(p * grain));
    const uint32_t h = Hash(static_cast<uint32_t>(cell.x) * 73856093u ^ static_cast<uint32_t>(cell.y) * 19349663u ^
                            static_cast<uint32_t>(cell.z) * 83492791u);
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// The twelve corners of the icosahedron the ball is subdivided from: the soccer ball's pentagons sit on them.
bool NearCorner(const glm::vec3& d, float cosine)
{
    // t is the golden ratio and n scales a corner to length 1, giving a of about 0.526 and b of
    // about 0.851.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const float n = 1.0f / std::sqrt(1.0f + t * t);
    const float a = n, b = t * n;
    // The corners are (0, ±1, ±t), (±1, ±t, 0) and (±t, 0, ±1), normalised: test against each axis family.
    const glm::vec3 m = glm::abs(d);
    // Taking absolute values folds the eight octants into one, so three dot products cover all
    // twelve corners. A higher cosine means a smaller patch: 0.955 reaches about 17 degrees from a
    // corner.
    return m.y * a + m.z * b >= cosine || m.x * a + m.y * b >= cosine || m.z * a + m.x * b >= cosine;
}

float Longitude(const glm::vec3& d) { return std::atan2(d.z, d.x); }   // -pi..pi

// Also wraps negative input into the 0 to 1 range: -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }
}

const BallLook& BallLooks::ForStyle(int32_t style)
{
    const auto& table = Table();
    // The row's position is the lookup key, not its Style field, so rows must stay in style order.
    return style >= 0 && style < STYLE_COUNT ? table[static_cast<size_t>(style)] : table[0];
}

bool BallLooks::IsAccent(const BallLook& look, const glm::vec3& direction)
{
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(length > 1e-6f)) return false;
    const glm::vec3 d = direction / length;
    const float phi = Longitude(d);
    switch (look.Pattern) {
    case PATTERN::GLINT: return glm::dot(d, glm::normalize(glm::vec3(-0.35f, 0.8f, -0.45f))) > 0.9f;
    // The seam's centre line swings between y = -0.55 and 0.55 twice per turn; 0.14 is half its
    // height.
    case PATTERN::SEAM: return std::fabs(d.y - 0.55f * std::sin(2.0f * phi)) < 0.14f;
    case PATTERN::RIBS:
        return std::fabs(d.x) < 0.12f || std::fabs(d.y) < 0.12f || std::fabs(std::fabs(d.z) - 0.72f) < 0.1f;
    case PATTERN::PATCHES: return NearCorner(d, 0.955f);
    case PATTERN::SEGMENTS:
        // Six sectors, the odd ones accented. At phi = 0 the sector is 3, an accent; phi = pi
        // gives 6, which is even like sector 0 at -pi, so the seam in atan2 does not show. The
        // caps beyond 0.9 stay in the base colour.
        return std::fabs(d.y) < 0.9f && static_cast<int>(std::floor((phi + PI) / (2.0f * PI) * 6.0f)) % 2 == 1;
    // Nine stripes, each accented over 0.4 of its width; the sine bends their edges with height.
    case PATTERN::STRIPES: return Fract((phi + PI) / (2.0f * PI) * 9.0f + 0.08f * std::sin(d.y * 6.0f)) < 0.4f;
    case PATTERN::FLECKS: return CellNoise(d, look.Grain) < look.Amount;
    case PATTERN::WEB: {
        // Distance to the nearest of eight meridians, in sectors: 2.95 and 3.05 both give 0.05.
        const float meridian = std::fabs(Fract((phi + PI) / (2.0f * PI) * 8.0f + 0.5f) - 0.5f);
        // The radius of the circle of latitude, which keeps the lines about equally wide as the
        // meridians close in. Without the 0.15 floor the accent would fill the poles; the inner
        // max keeps rounding from giving sqrt a negative number.
        const float spread = std::max(std::sqrt(std::max(1.0f - d.y * d.y, 0.0f)), 0.15f);
        return meridian * spread < 0.05f || std::fabs(std::fabs(d.y) - 0.45f) < 0.07f ||
               std::fabs(std::fabs(d.y) - 0.82f) < 0.06f;
    }
    // Tilted towards the rolling axis, so the band stays in view while the ball rolls.
    case PATTERN::RING: return std::fabs(glm::dot(d, glm::normalize(glm::vec3(0.8f, 0.6f, 0.0f)))) < 0.17f;
    // Four stripes, shifted by 1.2 stripes per unit of y: 2.4 stripes from pole to pole, or 0.6 of
    // a turn.
    case PATTERN::SPIRAL: return Fract((phi + PI) / (2.0f * PI) * 4.0f + d.y * 1.2f) < 0.42f;
    case PATTERN::GOURD: return d.y > 0.9f;
    }
    return false;
}

Color BallLooks::ColorAt(const BallLook& look, const glm::vec3& direction)
{
    if (IsAccent(look, direction)) return look.Accent;
    if (look.Pattern != PATTERN::GOURD || !(glm::length(direction) > 1e-6f)) return look.Base;
    // The grooves between a pumpkin's lobes are the base colour in shadow.
    const glm::vec3 d = glm::normalize(direction);
    // Distance from the middle of one of eight lobes. Above 0.38 means a fraction below 0.12 or
    // above 0.88, so a groove straddles each lobe border.
    const float lobe = std::fabs(Fract((Longitude(d) + PI) / (2.0f * PI) * 8.0f) - 0.5f);
    if (lobe > 0.38f && std::fabs(d.y) < 0.92f)
        return {look.Base.r * 0.72f, look.Base.g * 0.72f, look.Base.b * 0.72f, look.Base.a};
    return look.Base;
}

MeshPtr BallLooks::MakeMesh(const BallLook& look, float radius)
{
    MeshBuilder builder;
    builder.Icosphere(glm::vec3(0.0f), radius, ICOSPHERE_SUBDIVISIONS);
    Mesh mesh = builder.Build(std::string("Ball_") + look.Name);
    // Flat shading gives every triangle its own three vertices: paint each triangle by its centre's direction.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        const glm::vec3 centre = (mesh.positions[i0] + mesh.positions[i1] + mesh.positions[i2]) / 3.0f;
        const bool accent = IsAccent(look, centre);
        const Color c = ColorAt(look, centre);
        const float jitter = accent ? ACCENT_JITTER : BASE_JITTER;
        // The low 16 bits map to -1..1, so a base facet is scaled by 0.92 to 1.08 and an accent
        // facet by 0.96 to 1.04. The seed is the triangle's index, so the shades depend on the
        // order of the triangles.
        const float k = 1.0f + jitter * (2.0f * static_cast<float>(Hash(static_cast<uint32_t>(t) + 7u) & 0xFFFF) / 65535.0f - 1.0f);
        const Color shaded{std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
        // Makes room for one colour per vertex before the indexed writes below; after the first
        // triangle the sizes match and this does nothing.
        if (mesh.colors.size() < mesh.positions.size()) mesh.colors.resize(mesh.positions.size(), Color::White());
        mesh.colors[i0] = mesh.colors[i1] = mesh.colors[i2] = shaded;
    }
    ++mesh.version;
    return std::make_shared<const Mesh>(std::move(mesh));
}
