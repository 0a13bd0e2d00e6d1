// LogCapture — keeps the engine log's latest lines (text, stack trace, severity) for an on-screen reader such as
// the developer console. Lines arrive on whichever thread logs; the reader takes a copy on the main thread when
// the version has moved, so a still log costs it nothing.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>
#include "engine/Log.h"

class LogCapture {
public:
    struct Entry {
        std::string text;
        std::string stackTrace;      // empty: the engine log records none
        LogSeverity severity = LogSeverity::INFO;
    };

    static constexpr size_t DEFAULT_CAPACITY = 2000;

    explicit LogCapture(size_t capacity = DEFAULT_CAPACITY);   // listens from now on
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Moves on with every line kept and with Clear.
    uint64_t Version() const;
    // The kept lines, oldest first.
    std::vector<Entry> Snapshot() const;
    void Clear();

private:
    void Add(LogSeverity severity, std::string_view line);

    mutable std::mutex mLock;
    std::deque<Entry> mEntries;
    size_t mCapacity;
    uint64_t mVersion = 0;
    int mSink = 0;
};
