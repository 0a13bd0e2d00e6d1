/*
 * Finds the last shape that hides everything beneath it, by walking the commands in draw order
 * while tracking clip depth and testing unclipped shapes against the screen.
 */
#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace {

bool Opaque(const Color& c) { return c.a >= 0.999f; }

bool CoversScreen(const UiDrawCommand& c, glm::vec2 screen)
{
    // A partial fill leaves some of the rectangle undrawn.
    if (c.type != UiDrawCommand::TYPE::SHAPE || c.fill != UiDrawCommand::FILL::NONE) return false;
    if (!Opaque(c.color) || !Opaque(c.colorBottom)) return false;
    if (c.outlineWidth > 0.0f && !Opaque(c.outlineColor)) return false;
    if (c.radius > 0.5f || std::fabs(c.axis.x - 1.0f) > 1e-4f || std::fabs(c.axis.y) > 1e-4f) return false;
    // Its soft rim is a pixel wide, centred on the edge: a pixel whose centre is half a pixel inside is covered.
    constexpr float SLACK = 0.01f;
    const glm::vec2 low = c.center - c.halfSize, high = c.center + c.halfSize;
    // On a 1920 by 1080 screen, centre (960, 540) with an equal half size spans exactly 0 to the
    // screen size and passes.
    return low.x <= SLACK && low.y <= SLACK && high.x >= screen.x - SLACK && high.y >= screen.y - SLACK;
}

} // namespace

std::optional<size_t> UiDrawList::LastFullCover(glm::vec2 screen) const
{
    std::optional<size_t> found;
    // Any open clip disqualifies a shape, even a clip as large as the screen.
    int clips = 0;
    for (size_t i = 0; i < mCommands.size(); ++i) {
        const UiDrawCommand& c = mCommands[i];
        if (c.type == UiDrawCommand::TYPE::PUSH_CLIP) ++clips;
        else if (c.type == UiDrawCommand::TYPE::POP_CLIP) clips = clips > 0 ? clips - 1 : 0;
        else if (clips == 0 && CoversScreen(c, screen)) found = i;
    }
    return found;
}
