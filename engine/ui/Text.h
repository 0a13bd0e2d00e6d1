// Text — a label in the node's rectangle: font key, size in canvas units, alignment, colour, optional shadow and
// outline, wrapping at spaces within the rectangle's width. The app measures glyphs (TextMetrics); headless, an
// estimate stands in, so layouts and wraps are testable without a font.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <glm/glm.hpp>
#include "engine/ui/Graphic.h"

// Glyph measures at a pixel size, from whoever holds the fonts.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual float Width(int font, std::string_view text, int pixelSize) = 0;   // pixels
    virtual float Ascent(int font, int pixelSize) = 0;                          // baseline to the top, pixels
};

class Text : public Graphic {
public:
    enum class ALIGN : int32_t { LEFT, CENTER, RIGHT };
    enum class VALIGN : int32_t { TOP, MIDDLE, BOTTOM };
    static constexpr int FONT_UI = 0;          // the bold UI face

    // Scene fields.
    int Font = FONT_UI;
    float FontSize = 48.0f;                    // canvas units, ascender to descender
    ALIGN Align = ALIGN::CENTER;
    VALIGN VAlign = VALIGN::MIDDLE;
    bool Wrap = false;
    float LineSpacing = 1.1f;                  // times the font size
    Color ShadowColor{0.0f, 0.0f, 0.0f, 0.0f}; // alpha 0: no shadow
    glm::vec2 ShadowOffset{2.0f, -5.0f};       // canvas units
    float OutlineWidth = 0.0f;                 // canvas units
    Color OutlineColor = Color::Black();

    Text() { RaycastTarget = false; }          // labels let the press through to their button

    const std::string& GetText() const { return mText; }
    void SetText(std::string_view text) { mText.assign(text); }   // keeps its capacity: counters allocate nothing

    void Emit(const RectTransform& rect, float alpha, float scale, UiDrawList& out) const override;

    // The measures in use; nullptr puts back the built-in estimate.
    static void SetMetrics(TextMetrics* metrics);
    static TextMetrics& Metrics();

private:
    std::string mText;
};
