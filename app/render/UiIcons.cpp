/*
 * Paints the interface's icons in memory from formulas and hands each one to the UiRenderer under
 * its icon id. Register is the entry point and calls the group functions in turn. A shape is a
 * function from a point in [-1, 1]², y up, to a number that is zero or less inside; Rasterise
 * samples it into white pixels whose alpha is the coverage. Shapes are built from Box, Disc,
 * Segment and OutsidePolygon, joined with Union and Subtract. The ball icons take their outline
 * the same way but paint their own colours over the white.
 */
#include "app/render/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include "app/render/UiRenderer.h"
#include "game/data/BallLooks.h"
#include "game/screens/Icons.h"

// Ball icon ids are computed as ICON_BALL plus the style number, so their range must be exactly as
// long as the list of styles.
static_assert(ICON_BALL_LAST - ICON_BALL + 1 == BallLooks::STYLE_COUNT, "one ball icon per ball style");

namespace {

constexpr float PI = 3.14159265f;

// Coverage of a shape given by its signed distance (negative inside) over [-1, 1]², as white RGBA rows.
template <typename Distance> std::vector<uint8_t> Rasterise(int size, Distance distance)
{
    // Starting from 255 leaves the colour white even where alpha ends up 0; only the alpha byte is
    // rewritten below.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sixteen samples on a 4 by 4 grid inside the texel add 1/16 each. With size 96 the
            // first sample of texel 0 lies at 0.125 / 96 * 2 - 1, about -0.997. A texel with 8
            // samples inside gets 0.5 * 255 = 127.5, rounded to 128.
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
    // An upward edge with p on its left adds one, a downward edge with p on its right takes one
    // away. One end is compared with <= and the other with >, so a corner exactly at p's height is
    // not counted twice. The vertices may run either way round, since only a nonzero total
    // matters.
    int winding = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        if (a.y <= p.y) {
            if (b.y > p.y && Cross(b - a, p - a) > 0.0f) ++winding;
        } else if (b.y <= p.y && Cross(b - a, p - a) < 0.0f) {
            --winding;
        }
    }
    // This is a bare sign, not a distance: it can go through Union and Subtract, but adding an
    // offset or taking std::abs to make an outline would not work.
    return winding != 0 ? -1.0f : 1.0f;
}

void Polygon(UiRenderer& renderer, int icon, int size, const std::vector<glm::vec2>& poly)
{
    renderer.SetSprite(icon, size, size, Rasterise(size, [&](glm::vec2 p) { return OutsidePolygon(p, poly); }).data());
}


// [SECTION] hud and results: distances of the shapes (negative inside; only the sign is read)

float Box(glm::vec2 p, glm::vec2 center, glm::vec2 half, float radius = 0.0f)
{
    // The half-size includes the rounding: the box shrinks by the radius and the distance is then
    // grown by it. With half 0.18 and radius 0.08 the core reaches 0.10 and the edge stays at
    // 0.18. The min term gives the depth inside.
    const glm::vec2 q = glm::abs(p - center) - half + glm::vec2(radius);
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Disc(glm::vec2 p, glm::vec2 center, float radius) { return glm::length(p - center) - radius; }

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth)
{
    const glm::vec2 ab = b - a;
    // Projects p onto the line and clamps to its ends, which makes the caps round. The points a
    // and b must differ, or this divides zero by zero.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * t) - halfWidth;
}

float Union(float a, float b) { return std::min(a, b); }
// Negating b swaps its inside and outside, and max then asks for both: in a and not in b.
float Subtract(float a, float b) { return std::max(a, -b); }

template <typename Distance> void Shape(UiRenderer& renderer, int icon, int size, Distance distance)
{
    renderer.SetSprite(icon, size, size, Rasterise(size, distance).data());
}

// A ball of one style in its own colours, lit from the upper left, so a life icon looks like the ball that rolls.
void Ball(UiRenderer& renderer, int icon, const BallLook& look)
{
    const int size = 128;
    // Only the alpha of this disc survives; the loop below overwrites the white.
    std::vector<uint8_t> rgba = Rasterise(size, [](glm::vec2 p) { return glm::length(p) - 0.96f; });
    const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.65f, 0.75f));
    // Turned a little towards the camera's view of the rolling ball: a hint of the top shows.
    const float tilt = 0.35f, c = std::cos(tilt), s = std::sin(tilt);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Colour is taken once, at the texel's centre. Dividing by 0.96 maps the disc's edge
            // to the edge of a unit sphere.
            glm::vec2 p{(x + 0.5f) / size * 2.0f - 1.0f, (y + 0.5f) / size * 2.0f - 1.0f};
            p /= 0.96f;
            const float r2 = glm::dot(p, p);
            if (r2 > 1.0f) p /= std::sqrt(r2) * 1.0001f;          // the rim's colour for the edge texels
            const glm::vec3 n{p.x, p.y, std::sqrt(std::max(0.0f, 1.0f - glm::dot(p, p)))};
            // Turns the normal about the x axis by some 20 degrees for the pattern lookup only:
            // the icon's middle, (0, 0, 1), reads the pattern at about (0, 0.34, 0.94). The
            // lighting uses the unturned n, so it falls the same way on every style.
            const glm::vec3 ballDirection{n.x, n.y * c + n.z * s, -n.y * s + n.z * c};
            const Color base = BallLooks::ColorAt(look, ballDirection);
            const float diffuse = 0.58f + 0.42f * std::max(0.0f, glm::dot(n, light));
            // The highlight peaks halfway between the light and a viewer on +z. Normals with z
            // under 0.25, beyond about 0.97 of the radius, are darkened as an outline.
            const glm::vec3 half = glm::normalize(light + glm::vec3(0.0f, 0.0f, 1.0f));
            const float shine = 0.45f * std::pow(std::max(0.0f, glm::dot(n, half)), 40.0f);
            const float rim = n.z < 0.25f ? 0.82f : 1.0f;
            const float channel[3] = {base.r, base.g, base.b};
            uint8_t* texel = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            // Diffuse light plus shine can pass 1, so the sum is clamped before it becomes a byte.
            // Alpha, the fourth byte, is left alone.
            for (int k = 0; k < 3; ++k)
                texel[k] = static_cast<uint8_t>(std::lround(std::clamp(channel[k] * diffuse * rim + shine, 0.0f, 1.0f) * 255.0f));
        }
    renderer.SetSprite(icon, size, size, rgba.data());
}

void RegisterHudAndResults(UiRenderer& renderer)
{
    Shape(renderer, ICON_PAUSE, 96, [](glm::vec2 p) {
        return Union(Box(p, {-0.32f, 0.0f}, {0.18f, 0.72f}, 0.08f), Box(p, {0.32f, 0.0f}, {0.18f, 0.72f}, 0.08f));
    });
    Shape(renderer, ICON_HOME, 128, [](glm::vec2 p) {
        std::vector<glm::vec2> roof{{-0.98f, 0.02f}, {0.0f, 0.9f}, {0.98f, 0.02f}};
        // Roof and walls overlap between y 0.02 and 0.1, so no seam shows. The door is cut from
        // the joined house and runs down to -0.9, the foot of the walls.
        const float house = Union(OutsidePolygon(p, roof), Box(p, {0.0f, -0.4f}, {0.66f, 0.5f}, 0.06f));
        return Subtract(house, Box(p, {0.0f, -0.58f}, {0.2f, 0.32f}, 0.08f));
    });
    Shape(renderer, ICON_RETRY, 128, [](glm::vec2 p) {
        // Three quarters of a ring, open at the upper right, with an arrow head where it opens.
        const float angle = std::atan2(p.y, p.x);
        float ring = std::fabs(glm::length(p) - 0.6f) - 0.16f;
        // Forcing the value positive empties the ring from about 9 to 77 degrees. The arrow head
        // is joined afterwards, so the gap does not cut it.
        if (angle > 0.15f && angle < 1.35f) ring = 1.0f;
        const std::vector<glm::vec2> head{{0.28f, 0.98f}, {0.98f, 0.62f}, {0.28f, 0.22f}};
        return Union(ring, OutsidePolygon(p, head));
    });
    Shape(renderer, ICON_NEXT, 128, [](glm::vec2 p) {
        // 1 means outside, a neutral start for Union. Each x adds one chevron whose centre line
        // has its tip at x + 0.22, so at -0.23 and 0.52.
        float d = 1.0f;
        for (float x : {-0.45f, 0.3f})
            d = Union(d, Union(Segment(p, {x - 0.3f, 0.62f}, {x + 0.22f, 0.0f}, 0.15f),
                               Segment(p, {x + 0.22f, 0.0f}, {x - 0.3f, -0.62f}, 0.15f)));
        return d;
    });
    Shape(renderer, ICON_SHARE, 128, [](glm::vec2 p) {
        const glm::vec2 a{0.52f, 0.58f}, b{-0.52f, 0.0f}, c{0.52f, -0.58f};
        float d = Union(Segment(p, a, b, 0.08f), Segment(p, b, c, 0.08f));
        for (glm::vec2 dot : {a, b, c}) d = Union(d, Disc(p, dot, 0.27f));
        return d;
    });
    Shape(renderer, ICON_VIDEO, 128, [](glm::vec2 p) {
        const std::vector<glm::vec2> play{{-0.22f, -0.34f}, {0.36f, 0.0f}, {-0.22f, 0.34f}};
        return Subtract(Box(p, {0.0f, 0.0f}, {0.92f, 0.66f}, 0.22f), OutsidePolygon(p, play));
    });
    Shape(renderer, ICON_HAND, 128, [](glm::vec2 p) {
        // A radius equal to the half-width makes the fingertip a semicircle. The finger reaches
        // down to -0.08 and the palm up to 0.06, so they join.
        const float finger = Box(p, {-0.12f, 0.42f}, {0.17f, 0.5f}, 0.17f);
        const float palm = Box(p, {0.08f, -0.42f}, {0.5f, 0.48f}, 0.26f);
        const float thumb = Segment(p, {-0.36f, -0.3f}, {-0.72f, 0.02f}, 0.15f);
        return Union(Union(finger, palm), thumb);
    });
    for (int style = 0; style < BallLooks::STYLE_COUNT; ++style) Ball(renderer, ICON_BALL + style, BallLooks::ForStyle(style));
}

// [SECTION] menu

void RegisterMenu(UiRenderer& renderer)
{
    Shape(renderer, ICON_SPINNER, 96, [](glm::vec2 p) {
        const float ring = std::abs(glm::length(p) - 0.7f) - 0.16f;
        const float angle = std::atan2(p.y, p.x);                     // a quarter left open, top right
        // A positive value leaves a texel empty, so the max clears the ring from about 9 to 99
        // degrees.
        return angle > 0.15f && angle < PI / 2.0f + 0.15f ? std::max(ring, 0.02f) : ring;
    });
    Shape(renderer, ICON_LOCK, 96, [](glm::vec2 p) {
        const float body = Box(p, {0.0f, -0.32f}, {0.7f, 0.5f}, 0.14f);
        const glm::vec2 q = p - glm::vec2(0.0f, 0.2f);
        const float arch = std::abs(glm::length(q) - 0.42f) - 0.12f;
        // Above q's origin the shackle is half a ring; below, two straight legs with the same 0.42
        // offset and thickness, so they meet without a step. The legs stop at q.y -0.3, which is
        // p.y -0.1, hidden in the body whose top is at 0.18.
        const float shackle = q.y >= 0.0f ? arch : std::abs(std::abs(q.x) - 0.42f) - 0.12f;
        return Subtract(Union(body, std::max(shackle, -q.y - 0.3f)), Box(p, {0.0f, -0.32f}, {0.09f, 0.18f}, 0.08f));
    });
    Shape(renderer, ICON_SHOP, 96, [](glm::vec2 p) {
        const float bag = Box(p, {0.0f, -0.25f}, {0.72f, 0.62f}, 0.16f);
        // The origin sits on the bag's top edge, -0.25 + 0.62 = 0.37, so keeping q.y >= 0 leaves a
        // half ring standing on the bag.
        const glm::vec2 q = p - glm::vec2(0.0f, 0.37f);
        return Union(bag, std::max(std::abs(glm::length(q) - 0.34f) - 0.1f, -q.y));
    });
    Shape(renderer, ICON_NOTE, 96, [](glm::vec2 p) {
        const glm::vec2 h = p - glm::vec2(-0.3f, -0.55f);
        // Mixing the coordinates skews the circle into a tilted oval. The value is no true
        // distance, but its sign is right.
        const float head = glm::length(glm::vec2(h.x * 0.8f + h.y * 0.35f, h.y * 1.1f - h.x * 0.2f)) - 0.3f;
        const float stem = Box(p, {-0.04f, 0.12f}, {0.08f, 0.7f}, 0.02f);
        const float flag = OutsidePolygon(p, {{-0.1f, 0.82f}, {0.12f, 0.82f}, {0.62f, 0.3f}, {0.5f, 0.2f}, {0.04f, 0.5f}});
        return Union(Union(head, stem), flag);
    });
    // song import
    Shape(renderer, ICON_FOLDER, 96, [](glm::vec2 p) {
        const float body = Box(p, {0.0f, -0.12f}, {0.86f, 0.6f}, 0.12f);
        const float tab = Box(p, {-0.42f, 0.5f}, {0.42f, 0.16f}, 0.1f);
        return Union(body, tab);
    });
    Shape(renderer, ICON_FOLDER_UP, 96, [](glm::vec2 p) {
        const float stem = Segment(p, {0.0f, -0.72f}, {0.0f, 0.5f}, 0.13f);
        const float left = Segment(p, {0.0f, 0.62f}, {-0.5f, 0.12f}, 0.13f);
        const float right = Segment(p, {0.0f, 0.62f}, {0.5f, 0.12f}, 0.13f);
        return Union(stem, Union(left, right));
    });
    Shape(renderer, ICON_SEARCH, 96, [](glm::vec2 p) {
        const float ring = std::abs(Disc(p, {-0.18f, 0.18f}, 0.46f)) - 0.13f;
        // The handle starts about 0.54 from the lens centre, inside the ring's band. Its round cap
        // reaches in to about 0.38, short of the inner edge at 0.33, so the lens stays clear.
        const float handle = Segment(p, {0.2f, -0.2f}, {0.7f, -0.7f}, 0.16f);
        return Union(ring, handle);
    });
    Shape(renderer, ICON_TRASH, 96, [](glm::vec2 p) {
        const float can = OutsidePolygon(p, {{-0.6f, 0.42f}, {0.6f, 0.42f}, {0.48f, -0.86f}, {-0.48f, -0.86f}});
        const float lid = Box(p, {0.0f, 0.58f}, {0.76f, 0.09f}, 0.05f);
        const float knob = Box(p, {0.0f, 0.74f}, {0.22f, 0.1f}, 0.06f);
        // The huge start value means no slot yet. The slots are cut from the can alone, before the
        // lid and knob are joined.
        float slots = 1e9f;
        for (float x : {-0.24f, 0.0f, 0.24f}) slots = std::min(slots, Box(p, {x, -0.22f}, {0.05f, 0.44f}, 0.04f));
        return Union(Subtract(can, slots), Union(lid, knob));
    });
    Shape(renderer, ICON_TROPHY, 96, [](glm::vec2 p) {
        const glm::vec2 c = p - glm::vec2(0.0f, 0.38f);
        // Below c's origin y is stretched by 1.3, so the bowl is 0.56 / 1.3, about 0.43, deep.
        // Above it y drops out, and the walls rise straight until the cut at c.y 0.38.
        const float cup = std::max(glm::length(glm::vec2(c.x, std::min(c.y, 0.0f) * 1.3f)) - 0.56f, c.y - 0.38f);
        // Taking std::abs of c.x mirrors one ring to both sides; the second term keeps only what
        // lies at least 0.5 from the axis.
        const float handles = std::max(std::abs(glm::length(glm::vec2(std::abs(c.x) - 0.52f, c.y - 0.1f)) - 0.22f) - 0.07f,
                                       -std::abs(c.x) + 0.5f);
        const float stem = Box(p, {0.0f, -0.38f}, {0.09f, 0.3f}, 0.02f);
        const float foot = Box(p, {0.0f, -0.76f}, {0.42f, 0.12f}, 0.06f);
        return Union(Union(cup, handles), Union(stem, foot));
    });
    // [audio sync] the calibration's button
    Shape(renderer, ICON_METRONOME, 96, [](glm::vec2 p) {
        // A solid body with a slot cut along the arm, which swings out past its top.
        const float body = Union(OutsidePolygon(p, {{-0.56f, -0.72f}, {0.56f, -0.72f}, {0.24f, 0.72f}, {-0.24f, 0.72f}}),
                                 Box(p, {0.0f, -0.8f}, {0.7f, 0.12f}, 0.05f));
        const glm::vec2 a{-0.04f, -0.5f}, b{0.52f, 0.92f};
        const float slot = Segment(p, a, b, 0.13f);
        const float arm = Segment(p, a, b, 0.075f);
        const float weight = Box(p, {0.3f, 0.36f}, {0.15f, 0.09f}, 0.03f);
        // Inside the body the arm shows as the empty slot; outside it is solid and thinner. The
        // weight too is drawn only where it sticks out.
        return Union(Subtract(body, slot), Union(Subtract(arm, body), Subtract(weight, body)));
    });
}

// [SECTION] Desktop settings
void RegisterSettings(UiRenderer& renderer)
{
    Shape(renderer, ICON_GEAR, 96, [](glm::vec2 p) {
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x);
        // Eight square-ish teeth on a wheel, with a hole in the middle.
        const float tooth = std::cos(a * 8.0f) > 0.2f ? 0.9f : 0.7f;
        return std::max(r - tooth, 0.3f - r);
    });
    Shape(renderer, ICON_SPEAKER, 96, [](glm::vec2 p) {
        const float box = Box(p, {-0.52f, 0.0f}, {0.2f, 0.26f}, 0.04f);
        const float cone = OutsidePolygon(p, {{-0.4f, -0.26f}, {0.02f, -0.66f}, {0.02f, 0.66f}, {-0.4f, 0.26f}});
        const glm::vec2 q = p - glm::vec2(0.02f, 0.0f);
        // The second term keeps a wedge about 42 degrees either side of straight right, which
        // turns each ring into an arc. To the left q.x is negative and nothing passes.
        const float wave1 = std::max(std::abs(glm::length(q) - 0.4f) - 0.07f, std::abs(q.y) - q.x * 0.9f);
        const float wave2 = std::max(std::abs(glm::length(q) - 0.7f) - 0.07f, std::abs(q.y) - q.x * 0.9f);
        return Union(Union(box, cone), Union(wave1, wave2));
    });
    Shape(renderer, ICON_SCREEN, 96, [](glm::vec2 p) {
        const float frame = Box(p, {0.0f, 0.15f}, {0.86f, 0.56f}, 0.1f);
        const float inner = Box(p, {0.0f, 0.15f}, {0.7f, 0.42f}, 0.04f);
        const float stand = Box(p, {0.0f, -0.55f}, {0.1f, 0.16f}, 0.02f);
        const float foot = Box(p, {0.0f, -0.72f}, {0.4f, 0.07f}, 0.05f);
        // The inner box is cut from the frame before the stand is joined, so the opening takes
        // nothing from the stand or foot.
        return Union(Subtract(frame, inner), Union(stand, foot));
    });
    Shape(renderer, ICON_CLOCK, 96, [](glm::vec2 p) {
        const float ring = std::abs(glm::length(p) - 0.75f) - 0.1f;
        const float hour = Box(p, {0.0f, 0.2f}, {0.07f, 0.26f}, 0.05f);
        const float minute = Box(p, {0.22f, 0.0f}, {0.3f, 0.07f}, 0.05f);
        return Union(ring, Union(hour, minute));
    });
}

// [SECTION] Lucky event
void RegisterLuckyEvent(UiRenderer& renderer)
{
    Shape(renderer, ICON_KEY, 96, [](glm::vec2 p) {
        // The shaft starts 0.22 from the bow's centre, past the hole's radius of 0.17, so the hole
        // stays open.
        const float bow = Subtract(Disc(p, {-0.52f, 0.0f}, 0.4f), Disc(p, {-0.52f, 0.0f}, 0.17f));
        const float shaft = Box(p, {0.2f, 0.0f}, {0.5f, 0.1f}, 0.04f);
        const float teeth = Union(Box(p, {0.58f, -0.2f}, {0.1f, 0.18f}, 0.03f), Box(p, {0.3f, -0.16f}, {0.08f, 0.14f}, 0.03f));
        return Union(bow, Union(shaft, teeth));
    });
}

// [SECTION] Ball shop and progress gift
void RegisterShop(UiRenderer& renderer)
{
    Shape(renderer, ICON_GIFT, 128, [](glm::vec2 p) {
        const float box = Box(p, {0.0f, -0.38f}, {0.66f, 0.46f}, 0.08f);
        const float lid = Box(p, {0.0f, 0.2f}, {0.8f, 0.16f}, 0.06f);
        // The ribbon shows as thin gaps either side of its band, so the one-colour icon still reads as a gift.
        const float gaps = std::abs(std::abs(p.x) - 0.17f) - 0.035f;
        // Scaling x by 0.8 makes the loops 1.25 times wider and puts their centres at x -0.25 and
        // 0.25.
        const float bowLeft = std::abs(Disc(glm::vec2(p.x * 0.8f, p.y), {-0.2f, 0.58f}, 0.2f)) - 0.08f;
        const float bowRight = std::abs(Disc(glm::vec2(p.x * 0.8f, p.y), {0.2f, 0.58f}, 0.2f)) - 0.08f;
        const float knot = Disc(p, {0.0f, 0.44f}, 0.1f);
        // The gaps run the full height, so they are cut from the box and lid before the bow and
        // knot are added.
        return Union(Subtract(Union(box, lid), gaps), Union(Union(bowLeft, bowRight), knot));
    });
    Shape(renderer, ICON_CHECK, 96, [](glm::vec2 p) {
        // Both strokes share the point (-0.18, -0.44), where their round caps form a smooth
        // corner.
        return Union(Segment(p, {-0.6f, 0.02f}, {-0.18f, -0.44f}, 0.16f), Segment(p, {-0.18f, -0.44f}, {0.64f, 0.5f}, 0.16f));
    });
}

} // namespace

namespace UiIcons {

void Register(UiRenderer& renderer)
{
    Polygon(renderer, ICON_PLAY, 96, {{-0.55f, -0.75f}, {0.8f, 0.0f}, {-0.55f, 0.75f}});

    std::vector<glm::vec2> star;
    // Ten corners, 36 degrees apart from the top, alternate between the tips and the notches.
    // Unshifted, the star would span y from about -0.79 to 0.98; lowering it by 0.06 gives -0.85
    // to 0.92, nearer the middle.
    for (int i = 0; i < 10; ++i) {
        const float a = PI / 2.0f + i * PI / 5.0f;
        const float r = i % 2 == 0 ? 0.98f : 0.45f;
        star.push_back({std::cos(a) * r, std::sin(a) * r - 0.06f});
    }
    Polygon(renderer, ICON_STAR, 128, star);

    // A white frame with round corners and a hollow middle: the nine-slice keeps its 47-texel border.
    const int frame = 96;
    const std::vector<uint8_t> pixels = Rasterise(frame, [](glm::vec2 p) {
        // Corner centres at 0.1 and a radius of 0.88 put the outer edge at 0.98. At 48 texels per
        // unit the curves end about 43 texels in from the image's edge, within the 47-texel
        // border, and 96 - 2 * 47 leaves 2 straight texels in the middle. A larger corner centre
        // or smaller border must keep that true.
        const glm::vec2 q = glm::abs(p) - glm::vec2(1.0f - 0.9f);
        const float outer = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - 0.88f;
        return outer <= 0.0f && outer > -0.26f ? -1.0f : 1.0f;
    });
    renderer.SetSprite(ICON_FRAME, frame, frame, pixels.data(), glm::vec4(47.0f));

    RegisterHudAndResults(renderer);
    RegisterMenu(renderer);
    RegisterSettings(renderer);
    RegisterLuckyEvent(renderer);
    RegisterShop(renderer);
}

} // namespace UiIcons
