// Clipboard — the system clipboard behind one seam: the app installs SDL's, tests a fake. Without one (the
// headless demo) a copy is only logged.
#pragma once
#include <functional>
#include <string_view>

namespace Clipboard {
using Writer = std::function<bool(std::string_view text)>;   // true when the clipboard took it

void SetWriter(Writer writer);           // an empty one puts back the logging default
bool SetText(std::string_view text);     // false when nothing took it (logged)
}
