// Development — the gated logger the services write through: on by default, switched from the start-up
// settings. Error and exception lines go out as errors, warnings as warnings, logs as ordinary lines; the
// assert severity writes nothing.
#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Development {
public:
    static void Log(std::string_view text, LogType severity = LogType::Log);
    static void SetActiveLog(bool active) { sActive = active; }
    static bool IsActiveLog() { return sActive; }

private:
    static inline std::atomic<bool> sActive{true};
};
