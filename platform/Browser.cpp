/*
 * Passes a web address to the opener last set, logs the outcome and returns true only when that
 * opener reports success.
 */
#include "platform/Browser.h"

#include <string>
#include "engine/Log.h"

namespace {
Browser::Opener& CurrentOpener()
{
    // Built on first use, so an opener can be set even while other statics are being initialised.
    static Browser::Opener opener;
    return opener;
}
}

void Browser::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

bool Browser::OpenUrl(std::string_view url)
{
    if (url.empty()) {
        Log::Warning("Browser: no address to open");
        return false;
    }
    const Opener& opener = CurrentOpener();
    if (!opener) {
        Log::Info("Browser: no browser on this device; not opening ", url);
        return false;
    }
    if (!opener(url)) {
        Log::Warning("Browser: the browser could not open ", url);
        return false;
    }
    Log::Info("Browser: opened ", url);
    return true;
}
