/*
 * Turns UTF-8 text into positioned glyph quads over atlases rasterised with stb_truetype. Load
 * keeps the font files' bytes in memory, and FaceAt bakes a face from them the first time a pixel
 * height is asked for, then serves it from mFaces. Layout, Measure, Ascent and Atlas all go
 * through FaceAt, so any of them may rasterise and upload a texture, which needs a current GL
 * context.
 */
#include "app/render/Font.h"

#include <algorithm>
#include <unordered_map>
#include <stb_truetype.h>
#include "engine/Files.h"
#include "engine/Log.h"

// One baked size. Characters without a glyph are drawn as `missing`; when hasMissing is false they
// are skipped and take no width.
struct Font::Face {
    int pixelHeight = 0;
    float ascent = 0.0f;
    GlTexture atlas;
    std::unordered_map<uint32_t, stbtt_packedchar> glyphs;
    stbtt_packedchar missing{};
    bool hasMissing = false;
};

namespace {
// The code points every face carries: ASCII, Latin-1 and the few symbols the HUD uses.
std::vector<int> WantedCodePoints()
{
    std::vector<int> points;
    for (int c = 32; c < 127; ++c) points.push_back(c);
    for (int c = 160; c < 256; ++c) points.push_back(c);
    for (int c : {0x2022, 0x2026, 0x2013, 0x2014, 0x2605, 0x2665, 0x00D7, 0x2192, 0xFFFD}) points.push_back(c);
    return points;
}

bool InitFont(stbtt_fontinfo& info, const std::vector<uint8_t>& data)
{
    // stb reads the header straight from the data, hence the empty check first. The info keeps a
    // pointer into the bytes, so they must outlive it.
    return !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
}
}

// Decodes one UTF-8 character and moves i past it. The caller guarantees i < text.size(); at least
// one byte is consumed, so loops over damaged text still end, with 0xFFFD for malformed sequences.
uint32_t NextCodePoint(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra > text.size()) return 0xFFFD;
    // The shift leaves just the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F:
    // 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const uint8_t next = byte(i);
        // i stays on the offending byte, which is then decoded as a lead of its own.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& primaryPath, const std::string& fallbackPath)
{
    std::optional<std::vector<uint8_t>> primary = Files::ReadBytes(primaryPath);
    stbtt_fontinfo info;
    if (!primary || !InitFont(info, *primary)) {
        Log::Warning("Font: cannot read ", primaryPath);
        return false;
    }
    // Replaced only after the new data has parsed, so a failed load leaves the previous font
    // usable.
    mPrimary = std::move(*primary);
    if (!fallbackPath.empty()) {
        std::optional<std::vector<uint8_t>> fallback = Files::ReadBytes(fallbackPath);
        if (fallback && InitFont(info, *fallback)) mFallback = std::move(*fallback);
        else Log::Warning("Font: cannot read the fallback ", fallbackPath);
    }
    // Faces baked from the earlier bytes would show the old font.
    mFaces.clear();
    return true;
}

void Font::ClearFaces() { mFaces.clear(); }

Font::Face& Font::FaceAt(int pixelHeight)
{
    // Clamped before the lookup, so heights of 2 and 4 share one face.
    pixelHeight = std::clamp(pixelHeight, 4, 400);
    auto it = mFaces.find(pixelHeight);
    if (it != mFaces.end()) return *it->second;

    auto face = std::make_unique<Face>();
    face->pixelHeight = pixelHeight;
    stbtt_fontinfo primary{}, fallback{};
    const bool hasPrimary = InitFont(primary, mPrimary);
    const bool hasFallback = InitFont(fallback, mFallback);
    std::vector<int> fromPrimary, fromFallback;
    for (int cp : WantedCodePoints()) {
        // Glyph index 0 means the font lacks the character. The fallback only fills the primary's
        // gaps, and what neither has is left out of the face.
        if (hasPrimary && stbtt_FindGlyphIndex(&primary, cp) != 0) fromPrimary.push_back(cp);
        else if (hasFallback && stbtt_FindGlyphIndex(&fallback, cp) != 0) fromFallback.push_back(cp);
    }
    if (hasPrimary) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&primary, &ascent, &descent, &gap);
        face->ascent = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&primary, static_cast<float>(pixelHeight));
    }

    // Grow the atlas until everything fits: small sizes stay small textures.
    std::vector<stbtt_packedchar> packedPrimary(fromPrimary.size()), packedFallback(fromFallback.size());
    // Each attempt packs from scratch into a texture twice as wide and high. The last size, 4096,
    // is uploaded whatever the outcome.
    for (int side = 256; side <= 4096; side *= 2) {
        std::vector<uint8_t> pixels(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 1, 1);
        bool ok = true;
        if (hasPrimary && !fromPrimary.empty()) {
            stbtt_pack_range range{static_cast<float>(pixelHeight), 0, fromPrimary.data(),
                                   static_cast<int>(fromPrimary.size()), packedPrimary.data(), 0, 0};
            ok = stbtt_PackFontRanges(&pack, mPrimary.data(), 0, &range, 1) != 0;
        }
        if (ok && hasFallback && !fromFallback.empty()) {
            stbtt_pack_range range{static_cast<float>(pixelHeight), 0, fromFallback.data(),
                                   static_cast<int>(fromFallback.size()), packedFallback.data(), 0, 0};
            ok = stbtt_PackFontRanges(&pack, mFallback.data(), 0, &range, 1) != 0;
        }
        stbtt_PackEnd(&pack);
        if (!ok && side < 4096) continue;
        // stb packs rows top-down; the texture is used with v growing downwards to match.
        face->atlas.Upload(side, side, GlTexture::FORMAT::R8, pixels.data(), true, false);
        break;
    }
    // The packed arrays run parallel to the code point lists, so index k must mean the same
    // character in both.
    for (size_t k = 0; k < fromPrimary.size(); ++k) face->glyphs[static_cast<uint32_t>(fromPrimary[k])] = packedPrimary[k];
    for (size_t k = 0; k < fromFallback.size(); ++k) face->glyphs[static_cast<uint32_t>(fromFallback[k])] = packedFallback[k];
    if (auto m = face->glyphs.find(0xFFFD); m != face->glyphs.end()) {
        face->missing = m->second;
        face->hasMissing = true;
    } else if (auto q = face->glyphs.find('?'); q != face->glyphs.end()) {
        face->missing = q->second;
        face->hasMissing = true;
    }
    // The face lives on the heap, so this reference survives the move into the map and holds until
    // the faces are cleared.
    Face& ref = *face;
    mFaces.emplace(pixelHeight, std::move(face));
    return ref;
}

// Quads are relative to the start of the baseline, in pixels with y up; the return value is the
// total advance.
float Font::Layout(std::string_view text, int pixelHeight, std::vector<Quad>& out)
{
    out.clear();
    Face& face = FaceAt(pixelHeight);
    if (!face.atlas.IsValid()) return 0.0f;
    const float w = static_cast<float>(face.atlas.Width()), h = static_cast<float>(face.atlas.Height());
    float penX = 0.0f;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        auto it = face.glyphs.find(cp);
        const stbtt_packedchar* g = it != face.glyphs.end() ? &it->second : (face.hasMissing ? &face.missing : nullptr);
        if (!g) continue;
        // Whole-pixel pen positions keep the glyphs on the pixel grid they were rasterised for.
        const float x = std::round(penX);
        // A blank such as the space has an empty box: it moves the pen but needs no quad.
        if (g->x1 > g->x0) {
            Quad q;
            // stb's offsets grow downwards, so they are negated and swapped: yoff -10 and yoff2 2
            // become a quad from -2 to 10. The v coordinates swap to match.
            q.min = {x + g->xoff, -g->yoff2};
            q.max = {x + g->xoff2, -g->yoff};
            q.uvMin = {g->x0 / w, g->y1 / h};
            q.uvMax = {g->x1 / w, g->y0 / h};
            out.push_back(q);
        }
        // The pen keeps its fraction so rounding does not add up: advances of 7.4 place glyphs at
        // 0, 7 and 15.
        penX += g->xadvance;
    }
    return penX;
}

// Adds the same advances as Layout, including those of the missing glyph, without building quads.
float Font::Measure(std::string_view text, int pixelHeight)
{
    Face& face = FaceAt(pixelHeight);
    float penX = 0.0f;
    for (size_t i = 0; i < text.size();) {
        auto it = face.glyphs.find(NextCodePoint(text, i));
        if (it != face.glyphs.end()) penX += it->second.xadvance;
        else if (face.hasMissing) penX += face.missing.xadvance;
    }
    return penX;
}

float Font::Ascent(int pixelHeight) { return FaceAt(pixelHeight).ascent; }

const GlTexture& Font::Atlas(int pixelHeight) { return FaceAt(pixelHeight).atlas; }
