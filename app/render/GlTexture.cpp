/*
 * Owns one GL texture name: Upload creates it on first use and refills it later, moves hand it
 * over, and destruction deletes it. The name 0 stands for no texture.
 */
#include "app/render/GlTexture.h"

#include <utility>
#include <epoxy/gl.h>

GlTexture::~GlTexture() { Release(); }

GlTexture::GlTexture(GlTexture&& other) noexcept
    : mId(std::exchange(other.mId, 0)), mWidth(other.mWidth), mHeight(other.mHeight), mFormat(other.mFormat)
{
}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept
{
    if (this != &other) {
        Release();
        // Leaving 0 behind keeps the source's destructor from deleting the texture now owned here.
        mId = std::exchange(other.mId, 0);
        mWidth = other.mWidth;
        mHeight = other.mHeight;
        mFormat = other.mFormat;
    }
    return *this;
}

void GlTexture::Release()
{
    if (mId) glDeleteTextures(1, &mId);
    mId = 0;
}

void GlTexture::Upload(int width, int height, FORMAT format, const uint8_t* pixels, bool linear, bool repeat)
{
    if (!mId) glGenTextures(1, &mId);
    mWidth = width;
    mHeight = height;
    mFormat = format;
    glBindTexture(GL_TEXTURE_2D, mId);
    // Rows are tightly packed: an R8 image 5 pixels wide has 5 bytes a row, where GL's default
    // alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == FORMAT::R8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter needs mipmaps, and none are made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlTexture::Bind(int unit) const
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, mId);
}
