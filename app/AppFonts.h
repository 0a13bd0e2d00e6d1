// AppFonts — where the UI fonts are: beside the executable in a build tree, under share/ once installed, or
// in Debian's font folders as a last resort.
#pragma once
#include <string>

namespace AppFonts {
struct Paths {
    std::string primary;     // Comfortaa Bold
    std::string fallback;    // DejaVu Sans Bold, for the glyphs Comfortaa lacks
    std::string mono;        // DejaVu Sans Mono, the developer console's; empty when missing
};
Paths Find();
}
