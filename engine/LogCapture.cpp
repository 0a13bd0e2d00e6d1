/*
 * A log sink, registered for the object's lifetime, feeds a bounded queue; one mutex keeps its
 * entries and version in step between threads.
 */
#include "engine/LogCapture.h"

// A capacity of 0 becomes 1, or Add would pop from an empty deque.
LogCapture::LogCapture(size_t capacity) : mCapacity(capacity == 0 ? 1 : capacity)
{
    mSink = Log::AddSink([this](LogSeverity severity, std::string_view line) { Add(severity, line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(mSink); }

uint64_t LogCapture::Version() const
{
    std::lock_guard lock(mLock);
    return mVersion;
}

std::vector<LogCapture::Entry> LogCapture::Snapshot() const
{
    std::lock_guard lock(mLock);
    return {mEntries.begin(), mEntries.end()};
}

void LogCapture::Clear()
{
    std::lock_guard lock(mLock);
    mEntries.clear();
    ++mVersion;
}

void LogCapture::Add(LogSeverity severity, std::string_view line)
{
    std::lock_guard lock(mLock);
    if (mEntries.size() == mCapacity) mEntries.pop_front();
    mEntries.push_back({std::string(line), std::string(), severity});
    // Still moves when a full queue's size doesn't.
    ++mVersion;
}
