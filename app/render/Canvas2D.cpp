/*
 * Collects textured quads in pixel coordinates and draws them in as few calls as the order of
 * textures allows. Sprite, Rect and Text each pick their texture through Bind, then append
 * vertices with PushQuad; Flush uploads and draws the batch when the texture or alpha mode
 * changes, and once more at End. Init has to succeed first, because it makes the program, the
 * buffers and the white texture, and drawing belongs between Begin and End.
 */
#include "app/render/Canvas2D.h"

#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include "app/render/GlTexture.h"
#include "app/render/Shaders.h"

Canvas2D::~Canvas2D()
{
    // The zero checks skip the GL calls when Init never made the objects.
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
    delete mWhite;
}

bool Canvas2D::Init()
{
    if (!mProgram.Build("canvas", Shaders::CANVAS_VS, Shaders::CANVAS_FS)) return false;
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    // A single white texel lets Rect take the same textured path as Sprite.
    const uint8_t white[4] = {255, 255, 255, 255};
    mWhite = new GlTexture();
    mWhite->Upload(1, 1, GlTexture::FORMAT::RGBA8, white, false, false);
    mVertices.reserve(6 * 512);
    return true;
}

void Canvas2D::Begin(glm::vec2 viewportPixels, float scale)
{
    mViewport = viewportPixels;
    mScale = scale;
    // With no texture bound, the first draw of the frame always registers as a change in Bind.
    mTexture = nullptr;
    mVertices.clear();
    // Quads layer purely in the order they are drawn. End does not restore this state, so a later
    // 3D pass must set its own.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mProgram.Use();
    mProgram.Set("uViewport", mViewport);
    mProgram.Set("uTexture", 0);
}

void Canvas2D::End() { Flush(); }

void Canvas2D::Bind(const GlTexture* texture, bool alphaOnly)
{
    if (texture == mTexture && alphaOnly == mAlphaOnly) return;
    // The queued vertices belong to the old texture and mode, so they must be drawn before either
    // changes.
    Flush();
    mTexture = texture;
    mAlphaOnly = alphaOnly;
}

void Canvas2D::Flush()
{
    if (mVertices.empty() || !mTexture) {
        mVertices.clear();
        return;
    }
    mProgram.Use();
    mProgram.Set("uAlphaOnly", mAlphaOnly ? 1.0f : 0.0f);
    mTexture->Bind(0);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)), mVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mVertices.size()));
    glBindVertexArray(0);
    mVertices.clear();
}

void Canvas2D::PushQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 uv0, glm::vec2 uv1,
                        const Color& color)
{
    // p0 bottom left, p1 bottom right, p2 top right, p3 top left; uv0 at p0, uv1 at p2.
    const glm::vec4 c{color.r, color.g, color.b, color.a};
    const Vertex v0{p0, uv0, c}, v1{p1, {uv1.x, uv0.y}, c}, v2{p2, uv1, c}, v3{p3, {uv0.x, uv1.y}, c};
    // Two triangles sharing the diagonal from p0 to p2.
    mVertices.insert(mVertices.end(), {v0, v1, v2, v0, v2, v3});
}

void Canvas2D::Sprite(const GlTexture& texture, glm::vec2 center, glm::vec2 size, const Color& color, float degrees)
{
    Bind(&texture, false);
    const glm::vec2 c = center * mScale;
    const glm::vec2 h = size * mScale * 0.5f;
    const float a = glm::radians(degrees);
    // The sprite's own right and up axes after turning: at 90 degrees they are (0, 1) and (-1, 0),
    // which is counter-clockwise with y up.
    const glm::vec2 ax{std::cos(a), std::sin(a)}, ay{-std::sin(a), std::cos(a)};
    PushQuad(c - ax * h.x - ay * h.y, c + ax * h.x - ay * h.y, c + ax * h.x + ay * h.y, c - ax * h.x + ay * h.y,
             {0.0f, 0.0f}, {1.0f, 1.0f}, color);
}

void Canvas2D::Rect(glm::vec2 min, glm::vec2 size, const Color& color)
{
    Bind(mWhite, false);
    // Both edges are rounded, not the size, so rectangles sharing an edge meet without a gap: at
    // scale 0.75 an edge at 3 lands on pixel 2 for both neighbours.
    const glm::vec2 p = glm::round(min * mScale), q = glm::round((min + size) * mScale);
    PushQuad(p, {q.x, p.y}, q, {p.x, q.y}, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
}

float Canvas2D::TextWidth(Font& font, std::string_view text, float height)
{
    const int pixels = static_cast<int>(std::lround(height * mScale));
    return font.Measure(text, pixels) / mScale;
}

void Canvas2D::Text(Font& font, std::string_view text, glm::vec2 position, float height, const Color& color,
                    ALIGN align, bool shadow, float zoom)
{
    if (!font.IsLoaded()) return;
    const int pixels = static_cast<int>(std::lround(height * mScale));
    const float width = font.Layout(text, pixels, mQuads) * zoom;
    glm::vec2 pen = glm::round(position * mScale);
    if (align == ALIGN::CENTER) pen.x = std::round(pen.x - width * 0.5f);
    if (align == ALIGN::RIGHT) pen.x = std::round(pen.x - width);
    Bind(&font.Atlas(pixels), true);
    auto emit = [&](glm::vec2 offset, const Color& c) {
        for (const Font::Quad& q : mQuads) {
            const glm::vec2 a = pen + offset + q.min * zoom, b = pen + offset + q.max * zoom;
            PushQuad(a, {b.x, a.y}, b, {a.x, b.y}, q.uvMin, q.uvMax, c);
        }
    };
    if (shadow) {
        // The shadow goes down and slightly right, in proportion to the text but at least one
        // pixel: 50 pixel text gives d = 3 and an offset of (1.5, -3). It is emitted first so that
        // the text covers it.
        const float d = std::max(1.0f, std::round(pixels * 0.06f));
        emit({d * 0.5f, -d}, Color{0.05f, 0.0f, 0.12f, color.a * 0.45f});
    }
    emit({0.0f, 0.0f}, color);
}
