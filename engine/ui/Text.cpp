/*
 * Turns a label into one TEXT draw command per non-empty line. Emit picks a whole pixel size, has
 * BreakLines split the string using the current TextMetrics, places each baseline in the node's
 * own units, and converts the result to screen pixels. Measuring goes through one global pointer,
 * so a change of metrics affects all labels from their next Emit.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <utility>
#include <vector>
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace {

// Average proportions of a bold sans face: good enough to lay out and wrap without glyphs.
class EstimatedMetrics : public TextMetrics {
public:
    float Width(int, std::string_view text, int pixelSize) override
    {
        size_t letters = 0;
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter
        // counts once.
        for (unsigned char c : text) letters += (c & 0xC0) != 0x80 ? 1 : 0;   // code points, not bytes
        return static_cast<float>(letters) * 0.55f * static_cast<float>(pixelSize);
    }
    float Ascent(int, int pixelSize) override { return 0.8f * static_cast<float>(pixelSize); }
};

EstimatedMetrics gEstimate;
TextMetrics* gMetrics = &gEstimate;

// Offsets into the whole text, not copies; they hold only while that text is unchanged.
struct Line {
    size_t start, length;
};

// Lines of `text` no wider than `width` pixels, broken at spaces (a longer word stands alone) and at newlines.
// Reuses `lines` (the draw pass runs on the main thread only).
void BreakLines(std::string_view text, bool wrap, float width, int font, int px, std::vector<Line>& lines)
{
    lines.clear();
    size_t lineStart = 0;
    // The bound is inclusive so that a trailing newline yields a last, empty line: "a\n" gives
    // lines of length 1 and 0.
    while (lineStart <= text.size()) {
        size_t end = text.find('\n', lineStart);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(lineStart, end - lineStart);
        if (!wrap || gMetrics->Width(font, paragraph, px) <= width) {
            lines.push_back({lineStart, paragraph.size()});
        } else {
            size_t from = 0;
            while (from < paragraph.size()) {
                size_t best = std::string_view::npos;
                // Greedy: tries each following space as the line's end and keeps the last that
                // fits. With room for eight letters, "one two three" breaks into "one two" and
                // "three".
                for (size_t space = paragraph.find(' ', from); ; space = paragraph.find(' ', space + 1)) {
                    const size_t stop = space == std::string_view::npos ? paragraph.size() : space;
                    if (gMetrics->Width(font, paragraph.substr(from, stop - from), px) > width) break;
                    best = stop;
                    if (space == std::string_view::npos) break;
                }
                // Taking the whole word moves `from` forward; without this the loop would never
                // end.
                if (best == std::string_view::npos) {   // one word wider than the line
                    best = paragraph.find(' ', from);
                    if (best == std::string_view::npos) best = paragraph.size();
                }
                lines.push_back({lineStart + from, best - from});
                // The spaces at a break belong to neither line, so the next one starts flush.
                from = best;
                while (from < paragraph.size() && paragraph[from] == ' ') ++from;
            }
        }
        if (end == text.size()) break;
        lineStart = end + 1;
    }
}

} // namespace

// The pointer is kept, not owned: the metrics must outlive their use, or be replaced by passing
// nullptr first.
void Text::SetMetrics(TextMetrics* metrics) { gMetrics = metrics ? metrics : &gEstimate; }

TextMetrics& Text::Metrics() { return *gMetrics; }

void Text::Emit(const RectTransform& rect, float alpha, float scale, UiDrawList& out) const
{
    const Color color = Drawn(alpha);
    if (mText.empty() || color.a <= 0.001f) return;
    const glm::mat3& world = rect.GetWorldMatrix();
    const glm::vec2 ax(world[0]);
    const float sx = glm::length(ax), sy = glm::length(glm::vec2(world[1]));
    const int px = static_cast<int>(std::lround(FontSize * scale));
    // Also guards the divisions below: a scale of 0 gives px 0, and sx divides the axis.
    if (px < 2 || sx <= 1e-4f || sy <= 1e-4f) return;

    // Lines are broken and placed at the baked size in the node's own units; the node's scale only zooms them.
    static std::vector<Line> lines;
    const UiRect& r = rect.GetRect();
    // The half pixel of slack keeps text that just fits from wrapping through rounding.
    BreakLines(mText, Wrap, r.Size().x * scale + 0.5f, Font, px, lines);
    const float toLocal = 1.0f / scale;
    const float ascent = gMetrics->Ascent(Font, px) * toLocal;
    const float lineHeight = FontSize * LineSpacing;
    // Three lines at size 40 and spacing 1.1 take 40 + 2 * 44 = 128; the spacing applies only
    // between lines.
    const float block = FontSize + lineHeight * static_cast<float>(lines.size() - 1);
    // y grows upwards, so the block hangs down from `top` and later lines subtract from it.
    float top = r.max.y;
    if (VAlign == VALIGN::MIDDLE) top = r.Center().y + block * 0.5f;
    if (VAlign == VALIGN::BOTTOM) top = r.min.y + block;
    const glm::vec2 axis = ax / sx;
    const Color outline{OutlineColor.r, OutlineColor.g, OutlineColor.b, OutlineColor.a * Tint.a * alpha};
    const Color shadow{ShadowColor.r, ShadowColor.g, ShadowColor.b, ShadowColor.a * Tint.a * alpha};

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = std::string_view(mText).substr(lines[i].start, lines[i].length);
        // Skipped lines still count in `i`, so a blank line leaves its gap.
        if (line.empty()) continue;
        const float width = gMetrics->Width(Font, line, px) * toLocal;
        float x = r.min.x;
        if (Align == ALIGN::CENTER) x = r.Center().x - width * 0.5f;
        if (Align == ALIGN::RIGHT) x = r.max.x - width;
        const float baseline = top - ascent - lineHeight * static_cast<float>(i);
        // The reference is valid only until the next Add, which may move the commands.
        UiDrawCommand& c = out.Add(UiDrawCommand::TYPE::TEXT);
        out.SetText(c, line);
        c.center = rect.LocalToCanvas({x, baseline}) * scale;
        c.axis = axis;
        c.halfSize = glm::vec2(width * 0.5f * sx, FontSize * 0.5f * sy) * scale;
        c.color = color;
        c.font = Font;
        c.pixelSize = px;
        // px already includes the canvas scale, so only the node's own scale remains: size 48 at
        // scale 0.5 on a node scaled by 2 bakes at 24 and zooms by 2.
        c.zoom = sy;
        c.outlineWidth = OutlineWidth > 0.0f && outline.a > 0.0f ? OutlineWidth * scale * sy : 0.0f;
        c.outlineColor = outline;
        c.shadowColor = shadow;
        c.shadowOffset = ShadowOffset * scale * sy;
    }
}
