// UiDrawList — one frame of UI as flat primitives in screen pixels (origin bottom left of the canvas's screen):
// shapes with their shadows, sprites, text runs and clip rectangles, colours with the canvas-group alpha already
// applied. The canvases fill it each frame, the app draws it; cleared, never shrunk, so a steady screen
// allocates nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Color.h"

struct UiDrawCommand {
    enum class TYPE : int32_t { SHAPE, SHADOW, SPRITE, NINE_SLICE, TEXT, PUSH_CLIP, POP_CLIP };
    enum class FILL : int32_t { NONE, HORIZONTAL, VERTICAL, RADIAL };

    TYPE type = TYPE::SHAPE;
    // An oriented rectangle: centre, half size and the direction of its x axis (unit length).
    glm::vec2 center{0.0f};
    glm::vec2 halfSize{0.0f};
    glm::vec2 axis{1.0f, 0.0f};
    Color color;                      // SHAPE, SHADOW, SPRITE: the top colour; TEXT: the glyph colour
    Color colorBottom;                // SHAPE: the bottom of a vertical gradient (equal to color when flat)
    float radius = 0.0f;              // SHAPE, SHADOW: corner radius in pixels (half the short side: a pill or a circle)
    float softness = 0.0f;            // SHADOW: blur radius in pixels
    float outlineWidth = 0.0f;        // SHAPE: border inside the edge, pixels
    Color outlineColor;
    FILL fill = FILL::NONE;           // SHAPE, SPRITE: only this fraction of the shape is drawn
    float fillAmount = 1.0f;
    bool fillReverse = false;         // from the right, the top, or anticlockwise
    int sprite = -1;                  // SPRITE, NINE_SLICE: the app's sprite id
    glm::vec4 border{0.0f};           // NINE_SLICE: left, bottom, right, top of the sprite's frame, in pixels on screen
    // TEXT: one line; `center` is the pen's start on the baseline, the glyphs are baked at `pixelSize` and drawn
    // `zoom` times as large (an animated scale does not bake a face per frame).
    uint32_t textOffset = 0, textLength = 0;
    int font = 0;
    int pixelSize = 0;
    float zoom = 1.0f;
    Color shadowColor;                // TEXT: drop shadow (alpha 0: none) and its offset in pixels
    glm::vec2 shadowOffset{0.0f};
    // PUSH_CLIP: the clip rectangle in pixels, already intersected with the enclosing one.
    glm::vec2 clipMin{0.0f}, clipMax{0.0f};
};

class UiDrawList {
public:
    void Clear()
    {
        mCommands.clear();
        mText.clear();
    }
    UiDrawCommand& Add(UiDrawCommand::TYPE type)
    {
        mCommands.emplace_back();
        mCommands.back().type = type;
        return mCommands.back();
    }
    // Keeps a line of text for a TEXT command.
    void SetText(UiDrawCommand& command, std::string_view text)
    {
        command.textOffset = static_cast<uint32_t>(mText.size());
        command.textLength = static_cast<uint32_t>(text.size());
        mText.append(text);
    }
    std::string_view TextOf(const UiDrawCommand& command) const
    {
        return std::string_view(mText).substr(command.textOffset, command.textLength);
    }

    const std::vector<UiDrawCommand>& Commands() const { return mCommands; }
    // The last command that hides everything drawn before it: an opaque, upright, square-cornered shape outside
    // any clip that covers the whole `screen` (pixels). Nothing when there is none: then what lies behind the UI
    // (the world) shows somewhere.
    std::optional<size_t> LastFullCover(glm::vec2 screen) const;
    size_t Size() const { return mCommands.size(); }
    size_t Capacity() const { return mCommands.capacity(); }

private:
    std::vector<UiDrawCommand> mCommands;
    std::string mText;
};
