// Log — the engine log: severities, a formatted line per call, and sinks (stderr, the developer console).
#pragma once
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

enum class LogSeverity : int32_t { INFO, WARNING, ERROR };

class Log {
public:
    using Sink = std::function<void(LogSeverity, std::string_view)>;

    template <typename... Args> static void Info(const Args&... args) { Write(LogSeverity::INFO, Join(args...)); }
    template <typename... Args> static void Warning(const Args&... args) { Write(LogSeverity::WARNING, Join(args...)); }
    template <typename... Args> static void Error(const Args&... args) { Write(LogSeverity::ERROR, Join(args...)); }

    static void Write(LogSeverity severity, std::string_view line);

    // Sinks receive every line on the thread that wrote it; stderr is a sink unless switched off.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderr(bool on);
    static void SetMinimumStderrSeverity(LogSeverity severity);

private:
    template <typename... Args> static std::string Join(const Args&... args)
    {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};
