/*
 * Sends each line to stderr and then to the sinks in the order they were added, with one mutex
 * guarding the shared state behind every call.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool toStderr = true;
    LogSeverity minimumStderr = LogSeverity::INFO;
};

LogState& State()
{
    // Built on first use, so code running before main can already log.
    static LogState state;
    return state;
}

const char* Prefix(LogSeverity severity)
{
    switch (severity) {
    case LogSeverity::INFO: return "";
    case LogSeverity::WARNING: return "warning: ";
    case LogSeverity::ERROR: return "error: ";
    }
    return "";
}

} // namespace

void Log::Write(LogSeverity severity, std::string_view line)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The threshold filters stderr alone: at WARNING, an INFO line is kept off it but still
    // reaches the sinks.
    if (state.toStderr && severity >= state.minimumStderr)
        std::fprintf(stderr, "%s%.*s\n", Prefix(severity), static_cast<int>(line.size()), line.data());
    // The mutex is still held here, so a sink must not call back into Log.
    for (auto& [id, sink] : state.sinks) sink(severity, line);
}

int Log::AddSink(Sink sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.emplace_back(state.nextId, std::move(sink));
    return state.nextId++;
}

void Log::RemoveSink(int id)
{
    LogState& state = State();
    // Waits for a Write in progress on another thread, so the sink is not called after this
    // returns.
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStderr(bool on)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = on;
}

void Log::SetMinimumStderrSeverity(LogSeverity severity)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minimumStderr = severity;
}
