/*
 * Copies the pixels of the bound framebuffer into memory, turns them upright and encodes them as
 * an RGBA PNG. It needs the GL context current on the calling thread, and it leaves the pack
 * alignment at 1.
 */
#include "app/render/Screenshot.h"

#include <filesystem>
#include <vector>
#include <epoxy/gl.h>
#include <stb_image_write.h>
#include "engine/Log.h"

namespace Screenshot {

bool WritePng(const std::string& path, glm::ivec2 drawable)
{
    const int w = drawable.x, h = drawable.y;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; PNG's top-down. The alpha is forced opaque: the window shows no transparency.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 takes source row 2, row 1 takes row 1 and row 2 takes row 0.
        const unsigned char* src = &pixels[static_cast<size_t>(h - 1 - y) * w * 4];
        unsigned char* dst = &flipped[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            dst[x * 4 + 0] = src[x * 4 + 0];
            dst[x * 4 + 1] = src[x * 4 + 1];
            dst[x * 4 + 2] = src[x * 4 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code keeps a failure from throwing; a folder that could not be made then surfaces
    // as the failed PNG write. A bare file name has no parent to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), w * 4)) {
        Log::Warning("Screenshot: cannot write ", path);
        return false;
    }
    Log::Info("Screenshot: ", path, " (", w, "x", h, ")");
    return true;
}

}  // namespace Screenshot
