// CollectorOutbox — the events waiting for the collector, kept on disk so that nothing is lost while offline or
// across a restart: "outbox.jsonl" holds one event per line, each with a sequence number, and "outbox.acked" the
// number of the last event the collector took. Acknowledging by number (not by position) keeps every step safe
// to interrupt: a compacted file and a stale acknowledgement still agree on what is left. Bounded: past
// `maxEvents` the oldest waiting events are dropped (and counted in the log). Worker thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CollectorOutbox {
public:
    ~CollectorOutbox();

    // Loads what a previous run left waiting; false when the folder cannot be written (the outbox then keeps its
    // events in memory only).
    bool Open(const std::string& folder, size_t maxEvents);
    void Close();

    // `eventJson` is one JSON object without its sequence number; the outbox adds it ("seq") and keeps the line.
    void Add(std::string_view eventJson);
    bool IsEmpty() const { return mWaiting.empty(); }
    size_t Size() const { return mWaiting.size(); }
    // The request body of the oldest waiting events, at most `maxEvents`: {"events":[...]}. `lastSeq` is the
    // number to acknowledge once the collector took it.
    std::string TakeBatch(size_t maxEvents, uint64_t& lastSeq) const;
    void Acknowledge(uint64_t lastSeq);
    uint64_t GetDropped() const { return mDropped; }

private:
    struct Waiting { uint64_t seq; std::string line; };
    void WriteAcked();
    void Compact();

    std::string mFile;
    std::string mAckedFile;
    size_t mMaxEvents = 0;
    int mFd = -1;
    uint64_t mNextSeq = 1;
    uint64_t mAcked = 0;
    uint64_t mFileBytes = 0;
    uint64_t mWaitingBytes = 0;
    uint64_t mDropped = 0;
    std::deque<Waiting> mWaiting;
};
