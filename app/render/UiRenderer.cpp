/*
 * Turns a list of UI commands into textured quads and draws them in list order, in as few batches
 * as clips and texture changes allow. Draw walks the commands; Shape, SpriteQuad, NineSlice and
 * TextRun each reduce one to calls of Quad, which appends four vertices to mVertices. Flush sends
 * what has gathered, and must run before the texture, scissor or blend state changes, since queued
 * quads belong to the old state. One shader serves all kinds of quad, told apart by a number in
 * each vertex. Init comes before the first Draw, with a GL context current.
 */
#include "app/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>

namespace {

constexpr int MAX_QUADS = 16384;          // per batch: the index buffer is made once for this many
// The fragment shader tells kinds apart by thresholds halfway between these values (0.5, 1.5, 2.5,
// 3.5), so their order matters: a new kind must fit those ranges or the comparisons must change
// too.
constexpr float KIND_SHAPE = 0.0f, KIND_SHADOW = 1.0f, KIND_IMAGE = 2.0f, KIND_GLYPH = 3.0f, KIND_GLYPH_OUTLINE = 4.0f;

// Positions arrive in viewport pixels with y upwards and are mapped to -1..1: in a viewport 800
// wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* UI_VS = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aColorBottom;
layout(location = 6) in vec4 aOutline;
layout(location = 7) in vec4 aFill;
layout(location = 8) in vec2 aUv;
uniform vec2 uViewport;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vParams;
flat out vec4 vColor;
flat out vec4 vColorBottom;
flat out vec4 vOutline;
flat out vec4 vFill;
out vec2 vUv;
void main() {
    vLocal = aLocal; vHalf = aHalf; vParams = aParams; vColor = aColor; vColorBottom = aColorBottom;
    vOutline = aOutline; vFill = aFill; vUv = aUv;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are shaded by their distance to the edge, so every size has a one-pixel smooth rim; a shadow is the
// same distance spread over its blur radius. Everything but the quad's local position and texture coordinate is
// the same at its four corners: flat, so a software rasteriser does not interpolate it per pixel.
const char* UI_FS = R"(#version 300 es
precision highp float;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vParams;
flat in vec4 vColor;
flat in vec4 vColorBottom;
flat in vec4 vOutline;
flat in vec4 vFill;
in vec2 vUv;
uniform sampler2D uTexture;
const int OUTLINE_TAPS = 12;
// Round a circle: worked out once, not per pixel.
const vec2 OUTLINE_DIRECTIONS[OUTLINE_TAPS] = vec2[OUTLINE_TAPS](
    vec2(1.000000, 0.000000), vec2(0.866025, 0.500000), vec2(0.500000, 0.866025), vec2(0.000000, 1.000000),
    vec2(-0.500000, 0.866025), vec2(-0.866025, 0.500000), vec2(-1.000000, 0.000000), vec2(-0.866025, -0.500000),
    vec2(-0.500000, -0.866025), vec2(0.000000, -1.000000), vec2(0.500000, -0.866025), vec2(0.866025, -0.500000));
out vec4 oColor;
float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float kind = vParams.w;
    // One texture read, in a loop as long as the quad's kind needs: images and glyphs take one tap, shapes none,
    // an outline all thirteen (its glyph's coverage dilated by the outline's radius, vParams.xy in atlas
    // coordinates, sampled round a circle within the glyph's own atlas cell, vOutline). A software rasteriser
    // runs both sides of every branch for a block of pixels, masked, but leaves a loop once no pixel goes on:
    // with the reads in branches every UI pixel paid for all fifteen, and each variant it compiled (one per
    // texture format and blend state met) held fifteen inlined samplers.
    bool outline = kind > 3.5;
    int taps = outline ? OUTLINE_TAPS + 1 : (kind > 1.5 ? 1 : 0);
    vec4 texel = vec4(0.0);
    for (int i = 0; i < taps; ++i) {
        vec2 at = vUv;
        if (outline) at = clamp(i == 0 ? vUv : vUv + OUTLINE_DIRECTIONS[i - 1] * vParams.xy, vOutline.xy, vOutline.zw);
        texel = max(texel, texture(uTexture, at));
    }
    vec4 c;
    if (kind > 2.5) {
        c = vec4(vColor.rgb, vColor.a * texel.r);
    } else if (kind > 1.5) {
        c = texel * vColor;
    } else {
        float d = RoundBox(vLocal, vHalf, vParams.x);
        if (kind > 0.5) {
            float s = max(vParams.y, 1.0);
            float a = 1.0 - smoothstep(-s, s, d);
            c = vec4(vColor.rgb, vColor.a * a * a);
        } else {
            float t = clamp(vLocal.y / max(2.0 * vHalf.y, 1.0) + 0.5, 0.0, 1.0);
            vec4 body = mix(vColorBottom, vColor, t);
            if (vParams.z > 0.0) body = mix(vOutline, body, clamp(-d - vParams.z + 0.5, 0.0, 1.0));
            c = vec4(body.rgb, body.a * clamp(0.5 - d, 0.0, 1.0));
        }
    }
    if (vFill.x > 0.5) {
        float amount = vFill.y, cut;
        if (vFill.x < 2.5) {
            float along = vFill.x < 1.5 ? vLocal.x : vLocal.y;
            float span = 2.0 * (vFill.x < 1.5 ? vHalf.x : vHalf.y);
            float at = along + span * 0.5;
            if (vFill.z > 0.5) at = span - at;
            cut = clamp(amount * span - at + 0.5, 0.0, 1.0);
        } else {
            // Clockwise from the top, as a cool-down's hand sweeps.
            float angle = atan(vLocal.x, vLocal.y);
            if (angle < 0.0) angle += 6.2831853;
            float f = angle / 6.2831853;
            if (vFill.z > 0.5) f = 1.0 - f;
            cut = clamp((amount - f) * 6.2831853 * length(vLocal) + 0.5, 0.0, 1.0);
        }
        c.a *= cut;
    }
    if (c.a <= 0.001) discard;
    oColor = c;
}
)";

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

// Names still zero, as when Init failed or did not run, are skipped; otherwise the GL context must
// still be current here.
UiRenderer::~UiRenderer()
{
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mIbo) glDeleteBuffers(1, &mIbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
}

bool UiRenderer::Init(Font& font)
{
    mFont = &font;
    // A failed build returns before any buffer is made, so the names stay zero.
    if (!mProgram.Build("ui", UI_VS, UI_FS)) return false;
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glGenBuffers(1, &mIbo);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // glVertexAttribPointer records the buffer bound at the time of the call, so mVbo has to be
    // bound first. Flush later refills the same buffer name, which keeps these pointers valid.
    const auto attribute = [](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    // Index and float count must agree with the layout locations in UI_VS and with the fields of
    // Vertex; a change to one needs the other two.
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, local));
    attribute(2, 2, offsetof(Vertex, half));
    attribute(3, 4, offsetof(Vertex, params));
    attribute(4, 4, offsetof(Vertex, color));
    attribute(5, 4, offsetof(Vertex, colorBottom));
    attribute(6, 4, offsetof(Vertex, outline));
    attribute(7, 4, offsetof(Vertex, fill));
    attribute(8, 2, offsetof(Vertex, uv));
    std::vector<uint32_t> indices(static_cast<size_t>(MAX_QUADS) * 6);
    // Two triangles share the diagonal from corner 0 to corner 2, in the corner order Quad writes:
    // quad 1 gets 4, 5, 6, 4, 6, 7.
    for (uint32_t q = 0; q < MAX_QUADS; ++q) {
        const uint32_t v = q * 4;
        const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    // The vertex array remembers its element buffer, so this is bound while mVao is; Flush then
    // needs to bind only mVao to have the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Bound when a batch holds only shapes, which sample nothing, so the sampler still has a
    // texture behind it.
    const uint8_t white[4] = {255, 255, 255, 255};
    mWhite.Upload(1, 1, GlTexture::FORMAT::RGBA8, white, false, false);
    mVertices.reserve(4 * 2048);
    return true;
}

// An id already in use has its sprite replaced. Draw resets mTexture before using it, so a pointer
// left from the previous frame to the replaced texture is not followed.
void UiRenderer::SetSprite(int id, int width, int height, const uint8_t* rgba, glm::vec4 border)
{
    auto sprite = std::make_unique<Sprite>();
    sprite->texture.Upload(width, height, GlTexture::FORMAT::RGBA8, rgba, true, false);
    sprite->border = border;
    mSprites[id] = std::move(sprite);
}

// Without a loaded font the width is estimated at 0.55 of the pixel size per byte of text: 4 bytes
// at size 20 give 44. The font key is ignored.
float UiRenderer::Width(int, std::string_view text, int pixelSize)
{
    return mFont && mFont->IsLoaded() ? mFont->Measure(text, pixelSize) : 0.55f * pixelSize * static_cast<float>(text.size());
}

float UiRenderer::Ascent(int, int pixelSize)
{
    return mFont && mFont->IsLoaded() ? mFont->Ascent(pixelSize) : 0.8f * static_cast<float>(pixelSize);
}

// [SECTION] Drawing

void UiRenderer::Draw(const UiDrawList& list, glm::ivec2 origin, glm::ivec2 size, size_t first, bool firstCovers)
{
    mOrigin = origin;
    // At least one pixel each way, as the vertex shader divides by this size.
    mSize = glm::max(size, glm::ivec2(1));
    mVertices.clear();
    mClips.clear();
    mTexture = &mWhite;
    glViewport(origin.x, origin.y, mSize.x, mSize.y);
    // Later commands simply paint over earlier ones, so depth plays no part. Only the scissor is
    // reset at the end: depth test, depth writes and culling stay off and blending stays on for
    // whatever draws next.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly: 0.5 over an opaque target gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75 and leave the target partly
    // transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mProgram.Use();
    mProgram.Set("uViewport", glm::vec2(mSize));
    mProgram.Set("uTexture", 0);

    const std::vector<UiDrawCommand>& commands = list.Commands();
    if (firstCovers && first < commands.size()) {
        // A software rasteriser reads back every blended pixel: the full-screen cover needs none of that.
        glDisable(GL_BLEND);
        // Drawn as a shape whatever its type says, and flushed at once so that no later quad is
        // drawn with blending off.
        Shape(commands[first], KIND_SHAPE, 1.0f);
        Flush();
        glEnable(GL_BLEND);
        ++first;
    }
    // Skipped commands include clip pushes: a clip opened before `first` is not in force here.
    for (size_t i = first; i < commands.size(); ++i) {
        const UiDrawCommand& c = commands[i];
        switch (c.type) {
        // One pixel of padding leaves room for the smooth rim, which reaches half a pixel beyond
        // the edge.
        case UiDrawCommand::TYPE::SHAPE: Shape(c, KIND_SHAPE, 1.0f); break;
        // The shadow fades to nothing at `softness` pixels outside the edge, so the quad must
        // reach at least that far.
        case UiDrawCommand::TYPE::SHADOW: Shape(c, KIND_SHADOW, c.softness + 1.0f); break;
        case UiDrawCommand::TYPE::SPRITE:
        case UiDrawCommand::TYPE::NINE_SLICE: {
            auto it = mSprites.find(c.sprite);
            if (it == mSprites.end()) break;      // an unknown sprite draws nothing rather than a white box
            if (c.type == UiDrawCommand::TYPE::SPRITE) SpriteQuad(c, *it->second);
            else NineSlice(c, *it->second);
            break;
        }
        case UiDrawCommand::TYPE::TEXT: TextRun(c, list.TextOf(c)); break;
        case UiDrawCommand::TYPE::PUSH_CLIP:
            // Quads already queued belong to the old clip; drawn after the change they would be
            // cut by the new one.
            Flush();
            // Only the top rectangle is applied, without intersecting it with those below, so a
            // nested clip must already lie inside its parent to be cut by both.
            mClips.push_back({c.clipMin, c.clipMax});
            ApplyClip();
            break;
        case UiDrawCommand::TYPE::POP_CLIP:
            Flush();
            // A pop whose push was skipped finds the stack empty and just leaves the scissor off.
            if (!mClips.empty()) mClips.pop_back();
            ApplyClip();
            break;
        }
    }
    Flush();
    glDisable(GL_SCISSOR_TEST);
}

// Bounds are rounded outwards so partly covered pixels stay visible: 10.3 to 20.2 becomes 10 to
// 21, 11 pixels wide. Scissors count from the window's corner, hence the added origin. An inverted
// rectangle becomes an empty one, as GL rejects negative sizes.
void UiRenderer::ApplyClip()
{
    if (mClips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const glm::vec4& r = mClips.back();
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.z)), y1 = static_cast<int>(std::ceil(r.w));
    glEnable(GL_SCISSOR_TEST);
    glScissor(mOrigin.x + x0, mOrigin.y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderer::UseTexture(const GlTexture* texture)
{
    if (texture == mTexture) return;
    // The flush has to come before the assignment, because it binds mTexture for the quads already
    // queued.
    Flush();
    mTexture = texture;
}

void UiRenderer::Flush()
{
    if (mVertices.empty()) return;
    mProgram.Use();
    (mTexture ? mTexture : &mWhite)->Bind(0);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // Specifying the whole buffer anew lets the driver hand out fresh storage instead of waiting
    // for draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                 GL_STREAM_DRAW);
    // Four vertices become six indices: 400 vertices are 100 quads, 600 indices. The limit kept in
    // Quad ensures the index buffer is long enough.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mVertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    mVertices.clear();
}

void UiRenderer::Quad(const UiDrawCommand& c, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, float kind,
                      const Color& color, glm::vec2 offset)
{
    if (mVertices.size() >= static_cast<size_t>(MAX_QUADS) * 4) Flush();
    // The second axis is the first turned a quarter counter-clockwise: with axis (0, 1), corner
    // (10, 0) lands at (0, 10) from the centre. The axis should have unit length, or the quad is
    // scaled while its local coordinates are not.
    const glm::vec2 ax = c.axis, ay{-c.axis.y, c.axis.x};
    const glm::vec2 center = c.center + offset;
    const glm::vec4 params{c.radius, c.softness, c.outlineWidth, kind};
    const glm::vec4 fill{static_cast<float>(c.fill), c.fillAmount, c.fillReverse ? 1.0f : 0.0f, 0.0f};
    const glm::vec4 top = ToVec(color);
    // Only shapes have a gradient.
    const glm::vec4 bottom = kind == KIND_SHAPE ? ToVec(c.colorBottom) : top;
    const glm::vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    const glm::vec2 uvs[4] = {uvA, {uvB.x, uvA.y}, uvB, {uvA.x, uvB.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = center + ax * corners[i].x + ay * corners[i].y;
        // The local corner is stored unturned, so the shader measures distances and fills in the
        // command's own axes. The outline slot holds a colour for shapes but atlas bounds for
        // glyph outlines.
        mVertices.push_back({p, corners[i], c.halfSize, params, top, bottom, ToVec(c.outlineColor), fill, uvs[i]});
    }
}

void UiRenderer::Shape(const UiDrawCommand& c, float kind, float pad)
{
    // Shapes need no texture: they join whatever batch is open.
    const glm::vec2 half = c.halfSize + glm::vec2(pad);
    Quad(c, -half, half, {0.0f, 0.0f}, {1.0f, 1.0f}, kind, c.color);
}

void UiRenderer::SpriteQuad(const UiDrawCommand& c, const Sprite& sprite)
{
    UseTexture(&sprite.texture);
    Quad(c, -c.halfSize, c.halfSize, {0.0f, 0.0f}, {1.0f, 1.0f}, KIND_IMAGE, c.color);
}

void UiRenderer::NineSlice(const UiDrawCommand& c, const Sprite& sprite)
{
    UseTexture(&sprite.texture);
    // Two borders are at work: the command's is in screen pixels and places the cuts, the sprite's
    // is in texels and sets where they fall in the texture.
    const glm::vec2 texels(static_cast<float>(sprite.texture.Width()), static_cast<float>(sprite.texture.Height()));
    // The frame keeps its size on screen; a rectangle smaller than the frame shrinks it evenly.
    glm::vec4 b = c.border;
    // Borders of 20 + 20 across a width of 30 are scaled by 0.75 to 15 each, leaving no middle.
    // The small floor keeps a zero border from dividing by zero.
    const float sx = std::min(1.0f, 2.0f * c.halfSize.x / std::max(b.x + b.z, 1e-3f));
    const float sy = std::min(1.0f, 2.0f * c.halfSize.y / std::max(b.y + b.w, 1e-3f));
    b *= glm::vec4(sx, sy, sx, sy);
    const float xs[4] = {-c.halfSize.x, -c.halfSize.x + b.x, c.halfSize.x - b.z, c.halfSize.x};
    const float ys[4] = {-c.halfSize.y, -c.halfSize.y + b.y, c.halfSize.y - b.w, c.halfSize.y};
    const float us[4] = {0.0f, sprite.border.x / texels.x, 1.0f - sprite.border.z / texels.x, 1.0f};
    const float vs[4] = {0.0f, sprite.border.y / texels.y, 1.0f - sprite.border.w / texels.y, 1.0f};
    // Cells without area are skipped. Each cell keeps the command's whole half size and centre, so
    // a fill sweeps across the frame as one piece.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                Quad(c, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, KIND_IMAGE, c.color);
}

void UiRenderer::TextRun(const UiDrawCommand& c, std::string_view text)
{
    // Nothing is drawn without a loaded font, though Width and Ascent still return estimates for
    // layout.
    if (!mFont || !mFont->IsLoaded() || text.empty()) return;
    mFont->Layout(text, c.pixelSize, mGlyphs);
    UseTexture(&mFont->Atlas(c.pixelSize));
    // Unturned, unscaled text sits on whole pixels, as its glyphs were rasterised.
    UiDrawCommand run = c;
    const bool upright = std::abs(c.axis.y) < 1e-4f && std::abs(c.zoom - 1.0f) < 1e-4f;
    if (upright) run.center = glm::round(run.center);
    // The fill is dropped from the copy, so text is not cut by it.
    run.fill = UiDrawCommand::FILL::NONE;
    const auto emit = [&](glm::vec2 offset, const Color& color) {
        for (const Font::Quad& g : mGlyphs)
            Quad(run, g.min * c.zoom, g.max * c.zoom, g.uvMin, g.uvMax, KIND_GLYPH, color, offset);
    };
    // Painted from back to front: shadow, outline, then face. The offset is added to the centre in
    // viewport axes, so turned text does not turn its shadow's direction.
    if (c.shadowColor.a > 0.0f) emit(upright ? glm::round(c.shadowOffset) : c.shadowOffset, c.shadowColor);
    if (c.outlineWidth > 0.0f) {
        // One quad a glyph, grown by the outline: its shader dilates the glyph's coverage (a software rasteriser
        // would otherwise blend a dozen overlapping copies of every glyph).
        const float reach = c.outlineWidth / std::max(c.zoom, 1e-3f);          // in the atlas's pixels
        for (const Font::Quad& g : mGlyphs) {
            const glm::vec2 pixels = g.max - g.min;
            // Glyphs without area would divide by zero below.
            if (pixels.x <= 0.0f || pixels.y <= 0.0f) continue;
            // Kept signed, so growing the quad also works where texture coordinates run backwards;
            // the sampling radius below takes the absolute value.
            const glm::vec2 uvPerPixel = (g.uvMax - g.uvMin) / pixels;
            UiDrawCommand outline = run;
            // Radius and softness carry the sampling radius to the shader as vParams.xy: at 0.002
            // of the atlas per pixel, a reach of 2 gives 0.004.
            outline.radius = std::fabs(uvPerPixel.x) * reach;
            outline.softness = std::fabs(uvPerPixel.y) * reach;
            // Not a colour: the glyph's atlas rectangle, lower bounds first, to which the shader
            // clamps its taps so they do not pick up neighbouring glyphs.
            outline.outlineColor = Color(std::min(g.uvMin.x, g.uvMax.x), std::min(g.uvMin.y, g.uvMax.y),
                                         std::max(g.uvMin.x, g.uvMax.x), std::max(g.uvMin.y, g.uvMax.y));
            // Position and texture coordinate grow by the same number of atlas pixels, so the
            // glyph keeps its place and size. With zoom 2 and an outline of 4, reach is 2 and each
            // side moves out 4 screen pixels.
            Quad(outline, (g.min - reach) * c.zoom, (g.max + reach) * c.zoom, g.uvMin - uvPerPixel * reach,
                 g.uvMax + uvPerPixel * reach, KIND_GLYPH_OUTLINE, c.outlineColor, {0.0f, 0.0f});
        }
    }
    emit({0.0f, 0.0f}, c.color);
}
