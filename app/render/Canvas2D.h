// Canvas2D — the 2D layer over the 3D view: tinted sprites, rectangles and text placed on the 1080 x 1920
// reference canvas (origin bottom left, y up) and drawn in batches at the game viewport's pixel scale.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "app/render/Font.h"
#include "app/render/GlProgram.h"
#include "engine/Color.h"

class GlTexture;

class Canvas2D {
public:
    enum class ALIGN : int32_t { LEFT, CENTER, RIGHT };

    Canvas2D() = default;
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    bool Init();
    // `scale` is pixels per canvas unit; the viewport is in pixels of the current GL viewport.
    void Begin(glm::vec2 viewportPixels, float scale);
    void End();

    // A sprite centred on `center`, `size` canvas units, turned by `degrees` counter-clockwise.
    void Sprite(const GlTexture& texture, glm::vec2 center, glm::vec2 size, const Color& color, float degrees = 0.0f);
    void Rect(glm::vec2 min, glm::vec2 size, const Color& color);
    // Text with its baseline at `position.y`; `height` in canvas units. A soft shadow under it keeps it readable
    // over the bright backdrop when `shadow` is set. `zoom` scales the glyphs baked at `height` about the text's
    // anchor: a punch or a pop animates without baking a face for every size it passes through.
    void Text(Font& font, std::string_view text, glm::vec2 position, float height, const Color& color,
              ALIGN align = ALIGN::LEFT, bool shadow = true, float zoom = 1.0f);
    float TextWidth(Font& font, std::string_view text, float height);

    float Scale() const { return mScale; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void Flush();
    void Bind(const GlTexture* texture, bool alphaOnly);
    void PushQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 uv0, glm::vec2 uv1, const Color& color);

    GlProgram mProgram;
    unsigned mVao = 0, mVbo = 0;
    std::vector<Vertex> mVertices;
    std::vector<Font::Quad> mQuads;
    const GlTexture* mTexture = nullptr;
    bool mAlphaOnly = false;
    GlTexture* mWhite = nullptr;
    glm::vec2 mViewport{1.0f};
    float mScale = 1.0f;
};
