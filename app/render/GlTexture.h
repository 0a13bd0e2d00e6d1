// GlTexture — a 2D texture made from pixels in memory (RGBA8, or one 8-bit channel for glyph coverage).
#pragma once
#include <cstdint>

class GlTexture {
public:
    enum class FORMAT : int32_t { RGBA8, R8 };

    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;

    // Rows go bottom-up, as GL reads them. `repeat` wraps the coordinates (the star field scrolls).
    void Upload(int width, int height, FORMAT format, const uint8_t* pixels, bool linear = true, bool repeat = false);
    void Bind(int unit = 0) const;
    bool IsValid() const { return mId != 0; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    FORMAT Format() const { return mFormat; }

private:
    void Release();

    unsigned mId = 0;
    int mWidth = 0, mHeight = 0;
    FORMAT mFormat = FORMAT::RGBA8;
};
