#include "app/run/ErrorScreen.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include "app/render/Canvas2D.h"
#include "app/render/Font.h"
#include "app/render/ProceduralImages.h"

namespace {
constexpr float CANVAS_W = 1080.0f, CANVAS_H = 1920.0f;
constexpr float PANEL_W = 920.0f, MIN_PANEL_H = 640.0f, PANEL_Y = 960.0f;
constexpr float TEXT_W = 780.0f;
constexpr float HEADING_SIZE = 64.0f, HEADING_PITCH = 80.0f;
constexpr float DETAIL_SIZE = 42.0f, DETAIL_PITCH = 58.0f;
constexpr int MAX_DETAIL_LINES = 9;
constexpr Color SKY_TOP{0.15f, 0.11f, 0.40f, 1.0f};       // the night sky's indigo ...
constexpr Color SKY_BOTTOM{0.78f, 0.38f, 0.58f, 1.0f};    // ... down to the dusk rose
constexpr Color CORAL{1.0f, 0.45f, 0.42f, 1.0f};
constexpr Color INK{1.0f, 1.0f, 1.0f, 1.0f};

void Upload(GlTexture& texture, const PixelImage& image)
{
    texture.Upload(image.width, image.height, GlTexture::FORMAT::RGBA8, image.rgba.data(), true, false);
}

Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Two round ends and the band between them: the ends stay round at any width.
void Pill(Canvas2D& canvas, const GlTexture& disc, glm::vec2 centre, glm::vec2 size, const Color& color)
{
    const float r = size.y * 0.5f, half = size.x * 0.5f - r;
    canvas.Sprite(disc, {centre.x - half, centre.y}, glm::vec2(size.y), color);
    canvas.Sprite(disc, {centre.x + half, centre.y}, glm::vec2(size.y), color);
    canvas.Rect({centre.x - half, centre.y - r * 0.96f}, {2.0f * half, size.y * 0.96f}, color);
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Greedy wrapping at spaces; a word too long for a line (a path) is broken after a slash, or anywhere between
// two characters when it has none.
std::vector<std::string> Wrap(Canvas2D& canvas, Font& font, std::string_view text, float height, float width)
{
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](std::string_view candidate) { return canvas.TextWidth(font, candidate, height) <= width; };
    size_t at = 0;
    while (at < text.size()) {
        const size_t space = text.find(' ', at);
        std::string_view word = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        at = space == std::string_view::npos ? text.size() : space + 1;
        while (!word.empty()) {
            const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (fits(joined)) {
                line = joined;
                break;
            }
            if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
                continue;
            }
            // The word alone is too wide: take its longest head that fits, preferring to end on a slash.
            size_t cut = 0, slash = 0;
            for (size_t i = 1; i < word.size(); ++i) {
                if (IsContinuationByte(word[i])) continue;
                if (!fits(word.substr(0, i))) break;
                cut = i;
                if (word[i - 1] == '/') slash = i;
            }
            if (cut == 0) cut = word.size();        // one glyph wider than the line: let it overflow
            else if (slash > cut / 2) cut = slash;
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

} // namespace

bool ErrorScreen::Init()
{
    Upload(mPanel, ProceduralImages::Panel(256, 0.18f));
    Upload(mDisc, ProceduralImages::Disc(128));
    Upload(mBall, ProceduralImages::Ball(256));
    // The sky as one stretched column: linear filtering makes the gradient smooth, with no bands.
    PixelImage sky;
    sky.width = 2;
    sky.height = 256;
    for (int y = 0; y < sky.height; ++y) {
        const Color c = Mix(SKY_BOTTOM, SKY_TOP, static_cast<float>(y) / static_cast<float>(sky.height - 1));
        for (int x = 0; x < sky.width; ++x)
            for (float channel : {c.r, c.g, c.b, 1.0f}) sky.rgba.push_back(static_cast<uint8_t>(std::lround(channel * 255.0f)));
    }
    Upload(mSky, sky);
    return true;
}

void ErrorScreen::Show(std::string what, std::string detail)
{
    mWhat = std::move(what);
    mDetail = std::move(detail);
    mLaidOutScale = 0.0f;
}

void ErrorScreen::Draw(Canvas2D& canvas, Font& font, float time)
{
    if (canvas.Scale() != mLaidOutScale) {
        // Measured at the pixel size the glyphs are baked at, so the lines fit exactly as drawn.
        mHeading = Wrap(canvas, font, mWhat, HEADING_SIZE, TEXT_W);
        mLines = Wrap(canvas, font, mDetail, DETAIL_SIZE, TEXT_W);
        if (mLines.size() > MAX_DETAIL_LINES) {
            mLines.resize(MAX_DETAIL_LINES);
            mLines.back() += " \xE2\x80\xA6";
        }
        mLaidOutScale = canvas.Scale();
    }

    // The sky and a few soft lights in it.
    canvas.Sprite(mSky, {CANVAS_W * 0.5f, CANVAS_H * 0.5f}, {CANVAS_W, CANVAS_H}, INK);
    const struct { float x, y, size, alpha; } LIGHTS[] = {
        {140.0f, 1720.0f, 260.0f, 0.10f}, {930.0f, 1560.0f, 200.0f, 0.08f}, {90.0f, 380.0f, 320.0f, 0.07f},
        {1000.0f, 260.0f, 380.0f, 0.09f}, {820.0f, 1840.0f, 120.0f, 0.12f},
    };
    for (const auto& light : LIGHTS)
        canvas.Sprite(mDisc, {light.x, light.y}, glm::vec2(light.size), {1.0f, 1.0f, 1.0f, light.alpha});

    canvas.Text(font, "TUMBLEROO", {CANVAS_W * 0.5f, 1620.0f}, 120.0f, INK, Canvas2D::ALIGN::CENTER);

    // The card fits its text: the badge's half, the heading, the detail, the way out.
    const float textHeight = HEADING_PITCH * static_cast<float>(mHeading.size()) + 30.0f +
                             DETAIL_PITCH * static_cast<float>(mLines.size());
    const float panelHeight = std::max(MIN_PANEL_H, 190.0f + textHeight + 60.0f + 120.0f + 70.0f);
    const glm::vec2 centre{CANVAS_W * 0.5f, PANEL_Y};
    canvas.Sprite(mPanel, centre + glm::vec2(0.0f, -14.0f), {PANEL_W + 24.0f, panelHeight + 24.0f}, {0.05f, 0.0f, 0.12f, 0.30f});
    canvas.Sprite(mPanel, centre, {PANEL_W, panelHeight}, {0.13f, 0.06f, 0.28f, 0.88f});

    // A coral ball with an exclamation mark, half over the card's top edge.
    const glm::vec2 badge{centre.x, centre.y + panelHeight * 0.5f};
    canvas.Sprite(mDisc, badge + glm::vec2(0.0f, -10.0f), {210.0f, 210.0f}, {0.05f, 0.0f, 0.12f, 0.35f});
    canvas.Sprite(mBall, badge, {190.0f, 190.0f}, CORAL);
    canvas.Text(font, "!", {badge.x, badge.y - 42.0f}, 120.0f, INK, Canvas2D::ALIGN::CENTER);

    float y = badge.y - 190.0f;
    for (const std::string& line : mHeading) {
        canvas.Text(font, line, {centre.x, y}, HEADING_SIZE, INK, Canvas2D::ALIGN::CENTER);
        y -= HEADING_PITCH;
    }
    y -= 30.0f;
    for (const std::string& line : mLines) {
        canvas.Text(font, line, {centre.x, y}, DETAIL_SIZE, {1.0f, 1.0f, 1.0f, 0.82f}, Canvas2D::ALIGN::CENTER, false);
        y -= DETAIL_PITCH;
    }

    // The way out, as a pill that breathes slowly so the eye finds it.
    const float pulse = 0.5f + 0.5f * std::sin(time * 3.0f);
    const glm::vec2 pill{centre.x, centre.y - panelHeight * 0.5f + 130.0f};
    Pill(canvas, mDisc, pill, {620.0f + 16.0f * pulse, 116.0f + 4.0f * pulse}, CORAL);
    canvas.Text(font, "PRESS ANY KEY TO QUIT", {pill.x, pill.y - 17.0f}, 48.0f, INK, Canvas2D::ALIGN::CENTER);
}
