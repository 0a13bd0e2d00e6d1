/*
 * Passes a line to the engine log by severity, or drops it while the switch is off.
 */
#include "game/core/Development.h"

#include "engine/Log.h"

void Development::Log(std::string_view text, LogType severity)
{
    if (!sActive) return;
    switch (severity) {
    case LogType::Error:
    // The leading :: is needed: inside this class a plain Log names the method, not the engine's
    // logger.
    case LogType::Exception: ::Log::Error(text); break;
    case LogType::Warning: ::Log::Warning(text); break;
    case LogType::Log: ::Log::Info(text); break;
    case LogType::Assert: break;
    }
}
