/*
 * Hands the text to one process-wide clipboard writer that the app installs, and reports success
 * just when a writer is installed and returns true; the subject goes no further than the log.
 */
#include "platform/share/NativeShare.h"

#include "engine/Log.h"

namespace {
NativeShare::ClipboardWriter& CurrentWriter()
{
    // Built on first use, so a writer can be installed even from another file's static
    // initialisation.
    static NativeShare::ClipboardWriter writer;
    return writer;
}
}

void NativeShare::SetClipboardWriter(ClipboardWriter writer) { CurrentWriter() = std::move(writer); }

bool NativeShare::Share(std::string_view subject, std::string_view text)
{
    const ClipboardWriter& writer = CurrentWriter();
    if (!writer) {
        Log::Info("NativeShare: no clipboard on this device; not sharing \"", subject, "\": ", text);
        return false;
    }
    if (!writer(text)) {
        Log::Warning("NativeShare: the clipboard did not take \"", subject, "\": ", text);
        return false;
    }
    Log::Info("NativeShare: on the clipboard to share \"", subject, "\": ", text);
    return true;
}
