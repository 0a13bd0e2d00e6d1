/*
 * Passes text to the one writer currently installed and returns its answer; with none installed,
 * or on a refusal, the text goes to the log.
 */
#include "platform/Clipboard.h"

#include "engine/Log.h"

namespace {
Clipboard::Writer& CurrentWriter()
{
    // Built on first use, so a writer can be set even during static initialisation.
    static Clipboard::Writer writer;
    return writer;
}
}

void Clipboard::SetWriter(Writer writer) { CurrentWriter() = std::move(writer); }

bool Clipboard::SetText(std::string_view text)
{
    const Writer& writer = CurrentWriter();
    if (!writer) {
        Log::Info("Clipboard: no clipboard on this device; not copied: ", text);
        return false;
    }
    if (!writer(text)) {
        Log::Warning("Clipboard: the clipboard did not take: ", text);
        return false;
    }
    return true;
}
