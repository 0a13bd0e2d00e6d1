// LogLines — the engine log's lines while it lives, for tests that check what was written (from any thread).
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/Log.h"

class LogLines {
public:
    LogLines()
    {
        mSink = Log::AddSink([this](LogSeverity severity, std::string_view line) {
            std::lock_guard lock(mMutex);
            mLines.emplace_back(severity, std::string(line));
        });
    }
    ~LogLines() { Log::RemoveSink(mSink); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // The lines holding `text`, of one severity or of any.
    int Count(std::string_view text, std::optional<LogSeverity> severity = std::nullopt) const
    {
        std::lock_guard lock(mMutex);
        int count = 0;
        for (const auto& [s, line] : mLines)
            if (line.find(text) != std::string::npos && (!severity || s == *severity)) ++count;
        return count;
    }
    // The longest line written, in bytes.
    size_t LongestLine() const
    {
        std::lock_guard lock(mMutex);
        size_t longest = 0;
        for (const auto& entry : mLines) longest = std::max(longest, entry.second.size());
        return longest;
    }
    void Clear()
    {
        std::lock_guard lock(mMutex);
        mLines.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::pair<LogSeverity, std::string>> mLines;
    int mSink = 0;
};
