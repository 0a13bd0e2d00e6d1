// UiRenderer — draws the UI framework's draw list with GL: rounded rectangles and circles shaded by their
// signed distance (smooth edges at any size, gradients, inner outlines, fills for progress and cool-downs), soft
// drop shadows, sprites and nine-slice frames, text from the Font's atlas baked at the display's pixel size, and
// clip rectangles as scissors. It also measures text for the framework (TextMetrics), with the same faces.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "app/render/Font.h"
#include "app/render/GlProgram.h"
#include "app/render/GlTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

class UiRenderer : public TextMetrics {
public:
    UiRenderer() = default;
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `font` serves the font key Text::FONT_UI (and any key without a face of its own); it must outlive this.
    bool Init(Font& font);
    // A sprite for Image's sprite ids: RGBA rows bottom-up; `border` (left, bottom, right, top, texels) is the
    // frame a nine-slice keeps unstretched.
    void SetSprite(int id, int width, int height, const uint8_t* rgba, glm::vec4 border = glm::vec4(0.0f));

    // Draws into the viewport at `origin` (pixels from the drawable's bottom left) of `size` pixels.
    // Commands before `first` are skipped (hidden under a full-screen cover). With `firstCovers`, the command at
    // `first` is that opaque cover: drawn without blending, as nothing beneath it shows.
    void Draw(const UiDrawList& list, glm::ivec2 origin, glm::ivec2 size, size_t first = 0, bool firstCovers = false);

    float Width(int font, std::string_view text, int pixelSize) override;
    float Ascent(int font, int pixelSize) override;

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 local;          // pixels from the shape's centre, in its own axes
        glm::vec2 half;
        glm::vec4 params;         // radius, softness, outline width, kind
        glm::vec4 color;
        glm::vec4 colorBottom;
        glm::vec4 outline;
        glm::vec4 fill;           // kind of fill, amount, reverse
        glm::vec2 uv;
    };
    struct Sprite {
        GlTexture texture;
        glm::vec4 border{0.0f};
    };

    void Shape(const UiDrawCommand& c, float kind, float pad);
    void SpriteQuad(const UiDrawCommand& c, const Sprite& sprite);
    void NineSlice(const UiDrawCommand& c, const Sprite& sprite);
    void TextRun(const UiDrawCommand& c, std::string_view text);
    // A quad from `a` to `b` in the command's own axes (pixels from its centre).
    void Quad(const UiDrawCommand& c, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, float kind,
              const Color& color, glm::vec2 offset = {0.0f, 0.0f});
    void UseTexture(const GlTexture* texture);
    void Flush();
    void ApplyClip();

    Font* mFont = nullptr;
    GlProgram mProgram;
    unsigned mVao = 0, mVbo = 0, mIbo = 0;
    GlTexture mWhite;
    const GlTexture* mTexture = nullptr;
    std::map<int, std::unique_ptr<Sprite>> mSprites;
    std::vector<Vertex> mVertices;
    std::vector<Font::Quad> mGlyphs;
    std::vector<glm::vec4> mClips;        // min x, min y, max x, max y in the viewport's pixels
    glm::ivec2 mOrigin{0}, mSize{1};
};
