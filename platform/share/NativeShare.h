// NativeShare — the stand-in for the phone's share sheet. A desktop has no share sheet, so the text goes to the
// clipboard (platform/Clipboard, which the app installs) for the player to paste wherever they share. Without a
// clipboard (tests, the headless demo) a share is only logged.
#pragma once
#include <string_view>

namespace NativeShare {
// Shares `text` under `subject`; false when nothing took it (logged). Raises nothing.
bool Share(std::string_view subject, std::string_view text);
}
