// Font — a TrueType face baked into a glyph atlas at the exact pixel size it is drawn at (no scaling, so text
// stays sharp at every window size), with a second face for the glyphs the first one lacks.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "app/render/GlTexture.h"

class Font {
public:
    // One glyph placed on a line: a rectangle in pixels relative to the pen (y up) and its atlas coordinates.
    struct Quad {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
    };
    struct Face;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the font files; the fallback may be empty. False with a log line when the primary cannot be read.
    bool Load(const std::string& primaryPath, const std::string& fallbackPath);
    bool IsLoaded() const { return !mPrimary.empty(); }

    // The face at `pixelHeight` (the distance from the highest ascender to the lowest descender), baked on
    // first use. Faces are kept until ClearFaces, which a change of window scale calls.
    Face& FaceAt(int pixelHeight);
    void ClearFaces();

    // Width in pixels of `text` at the size; quads of each glyph with the pen starting at (0, 0) on the
    // baseline. `out` is cleared first and keeps its capacity.
    float Layout(std::string_view text, int pixelHeight, std::vector<Quad>& out);
    float Measure(std::string_view text, int pixelHeight);
    float Ascent(int pixelHeight);          // baseline to the top of the tallest letter, in pixels
    const GlTexture& Atlas(int pixelHeight);

private:
    std::vector<uint8_t> mPrimary;
    std::vector<uint8_t> mFallback;
    std::map<int, std::unique_ptr<Face>> mFaces;
};

// Decodes one code point from UTF-8 at `i`, advancing it; broken sequences give U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& i);
