/*
 * Searches four folders in order for three font files, each on its own, so the paths returned may
 * come from different folders. A file found nowhere leaves its path empty, except that the primary
 * takes over the fallback's path, which may be empty too.
 */
#include "app/AppFonts.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace AppFonts {

Paths Find()
{
    // The leading :: reaches the engine's Paths, as the struct AppFonts::Paths hides that name
    // here.
    const std::string exe = ::Paths::ExecutableFolder();
    const std::string folders[] = {
        ::Paths::Join(exe, "fonts"),
        ::Paths::Join(exe, "../share/tumbleroo/fonts"),
        "/usr/share/fonts/truetype/comfortaa",
        "/usr/share/fonts/truetype/dejavu",
    };
    Paths found;
    for (const std::string& folder : folders) {
        if (found.primary.empty() && Files::Exists(::Paths::Join(folder, "Comfortaa-Bold.ttf")))
            found.primary = ::Paths::Join(folder, "Comfortaa-Bold.ttf");
        if (found.fallback.empty() && Files::Exists(::Paths::Join(folder, "DejaVuSans-Bold.ttf")))
            found.fallback = ::Paths::Join(folder, "DejaVuSans-Bold.ttf");
        if (found.mono.empty() && Files::Exists(::Paths::Join(folder, "DejaVuSansMono.ttf")))
            found.mono = ::Paths::Join(folder, "DejaVuSansMono.ttf");
    }
    if (found.primary.empty()) {
        Log::Warning("AppFonts: Comfortaa-Bold.ttf not found; using DejaVu Sans only");
        found.primary = found.fallback;
    }
    return found;
}

}  // namespace AppFonts
