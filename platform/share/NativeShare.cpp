/*
 * Puts the text alone on the clipboard; the subject appears only in the log line.
 */
#include "platform/share/NativeShare.h"

#include "engine/Log.h"
#include "platform/Clipboard.h"

bool NativeShare::Share(std::string_view subject, std::string_view text)
{
    if (!Clipboard::SetText(text)) return false;        // logged by the clipboard
    Log::Info("NativeShare: on the clipboard to share \"", subject, "\": ", text);
    return true;
}
