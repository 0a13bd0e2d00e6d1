/*
 * Turns a node's rectangle and style fields into draw commands in screen pixels: an optional
 * shadow first, so that it lies underneath, then one sprite, nine-slice or shape. Images that
 * would show nothing return before adding a command.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include "engine/ui/RectTransform.h"

namespace {
Color Faded(const Color& c, const Color& tint, float alpha)
{
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}
}

void Image::Emit(const RectTransform& rect, float alpha, float scale, UiDrawList& out) const
{
    const Color color = Drawn(alpha);
    const bool outlined = OutlineWidth > 0.0f && OutlineColor.a > 0.0f;
    const bool shadowed = DropShadow.color.a > 0.0f && Shape != SHAPE::SPRITE;
    // A clear fill still goes on when an outline or a shadow may show.
    if (color.a <= 0.001f && !outlined && !shadowed) return;
    if (Fill != FILL::NONE && FillAmount <= 0.0f) return;

    const glm::mat3& world = rect.GetWorldMatrix();
    // The matrix's first two columns are the node's axes; their lengths give its scale whatever
    // its rotation. Near-zero lengths return below, before the division by sx.
    const glm::vec2 ax(world[0]), ay(world[1]);
    const float sx = glm::length(ax), sy = glm::length(ay);
    if (sx <= 1e-6f || sy <= 1e-6f) return;
    const UiRect& r = rect.GetRect();
    const glm::vec2 half = r.Size() * 0.5f * glm::vec2(sx, sy) * scale;
    if (half.x < 0.25f || half.y < 0.25f) return;
    const glm::vec2 center = rect.LocalToCanvas(r.Center()) * scale;
    const glm::vec2 axis = ax / sx;
    const float shortHalf = std::min(half.x, half.y);
    float radius = 0.0f;
    // Capped at the short half side: radius 40 on a 100 x 60 node at scale 1 becomes 30, a pill.
    if (Shape == SHAPE::ROUNDED_RECT) radius = std::min(CornerRadius * scale * std::min(sx, sy), shortHalf);
    if (Shape == SHAPE::CIRCLE) radius = shortHalf;

    if (shadowed) {
        UiDrawCommand& s = out.Add(UiDrawCommand::TYPE::SHADOW);
        const float spread = DropShadow.spread * scale;
        s.center = center + DropShadow.offset * scale;
        s.halfSize = half + glm::vec2(spread);
        s.axis = axis;
        s.radius = std::min(radius + spread, std::min(s.halfSize.x, s.halfSize.y));
        s.softness = std::max(DropShadow.softness * scale, 1.0f);
        s.color = Faded(DropShadow.color, Tint, alpha);
    }

    if (Shape == SHAPE::SPRITE || Shape == SHAPE::NINE_SLICE) {
        UiDrawCommand& c = out.Add(Shape == SHAPE::SPRITE ? UiDrawCommand::TYPE::SPRITE : UiDrawCommand::TYPE::NINE_SLICE);
        c.center = center;
        c.halfSize = half;
        c.axis = axis;
        c.color = color;
        c.colorBottom = color;
        c.sprite = Sprite;
        c.border = SliceBorder * scale;
        c.fill = Fill;
        c.fillAmount = FillAmount;
        c.fillReverse = FillReverse;
        // Sprites and nine-slices end here, so gradient and outline apply to shapes only.
        return;
    }
    UiDrawCommand& c = out.Add(UiDrawCommand::TYPE::SHAPE);
    c.center = center;
    c.halfSize = half;
    c.axis = axis;
    c.radius = radius;
    c.color = color;
    c.colorBottom = HasGradient ? Faded(GradientBottom, Tint, alpha) : color;
    // At least one pixel wide: 2 units at scale 0.3 would be 0.6.
    c.outlineWidth = outlined ? std::max(OutlineWidth * scale, 1.0f) : 0.0f;
    c.outlineColor = Faded(OutlineColor, Tint, alpha);
    c.fill = Fill;
    c.fillAmount = FillAmount;
    c.fillReverse = FillReverse;
}
