// NativeShare — the stand-in for the phone's share sheet. A desktop has no share sheet, so the text goes to the
// clipboard for the player to paste wherever they share; the app installs the clipboard writer. Without one
// (tests, the headless demo) a share is only logged.
#pragma once
#include <functional>
#include <string_view>

namespace NativeShare {
using ClipboardWriter = std::function<bool(std::string_view text)>;   // true when the clipboard took it

void SetClipboardWriter(ClipboardWriter writer);   // an empty one puts back the logging default
// Shares `text` under `subject`; false when nothing took it (logged). Raises nothing.
bool Share(std::string_view subject, std::string_view text);
}
