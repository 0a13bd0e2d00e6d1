// AnalyticsPipe — where the four analytics destinations put their events: a writer thread writes each event as a
// JSON line to its destination's file under the data folder ("<folder>/<destination>.jsonl", bounded and
// rotating) and, when a collector address is set, a sender thread posts the engine and cloud events to it in
// batches. The main thread only hands an event over (no formatting, no file, no network), so a send never holds up
// a frame; and the writer never waits on the network, so a slow collector leaves nothing unwritten for long.
//
// Delivery: uploaded events go through an outbox on disk (CollectorOutbox) and leave it only when the collector
// answered 2xx, so they survive a collector that is down, a restart and a kill; a batch the collector took just
// before a kill may arrive again, under the same sequence numbers. A failed post is retried with doubling
// back-off; a 4xx answer other than 408 and 429 drops that batch (it would fail forever) with a log line.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include "platform/analytics/AnalyticValue.h"

struct AnalyticsPipeOptions {
    std::string folder;                    // made when missing
    std::string collectorUrl;              // empty: files only
    size_t maxFileBytes = size_t{1} << 20; // per destination file; three older files are kept
    int keepOldFiles = 3;
    size_t outboxMaxEvents = 50000;
    size_t batchMaxEvents = 100;
    double retryMinSeconds = 1.0;
    double retryMaxSeconds = 60.0;
    double requestTimeoutSeconds = 10.0;
    double connectTimeoutSeconds = 5.0;
    double exitFlushSeconds = 3.0;         // at a clean exit, how long the collector may take the rest
    // Events handed over and not yet written; beyond it new ones are dropped (and counted), so a flood cannot
    // eat the memory. A game sends a few a second; the worker writes thousands.
    size_t maxQueued = 10000;
};

class AnalyticsPipe {
public:
    // The pipe the destinations of the game write to.
    static AnalyticsPipe& Shared();

    AnalyticsPipe();
    ~AnalyticsPipe();
    AnalyticsPipe(const AnalyticsPipe&) = delete;
    AnalyticsPipe& operator=(const AnalyticsPipe&) = delete;

    // Starts the worker; false (with a log line) when the folder cannot be made. Events handed over while the
    // pipe is not running are dropped: there is nowhere to keep them.
    bool Start(const AnalyticsPipeOptions& options);
    // Writes what is queued, gives the collector the rest for up to exitFlushSeconds, and stops. What is not sent
    // stays in the outbox for the next start.
    void Stop();
    bool IsRunning() const { return mRunning; }

    // Main thread. `destination` is a name that lives as long as the program ("engine", "cloud"…); `upload` puts
    // the event in the collector's outbox too. `extra` is one more member of the line ("value" of the social
    // destination's events), left out when empty.
    void Submit(const char* destination, std::string_view name, AnalyticParams params, bool upload,
                std::string_view extraKey = {}, double extraValue = 0.0);
    void Submit(const char* destination, std::string_view name, const TextParams& params, bool upload);

    // Blocks until every event handed over so far is in its file and the outbox (tests and the summary).
    void WaitWritten();
    // Blocks until the outbox is empty or `seconds` pass; true when empty (tests).
    bool WaitSent(double seconds);

    struct Stats {
        uint64_t written = 0;          // lines written to the destination files
        uint64_t posted = 0;           // events the collector took
        uint64_t failedPosts = 0;
        uint64_t dropped = 0;          // handed over while the queue was full
        size_t waiting = 0;            // in the outbox
    };
    Stats GetStats() const;

private:
    struct Record {
        const char* destination;
        std::string name;
        AnalyticParams params;
        TextParams textParams;
        bool isText;
        bool upload;
        std::string extraKey;
        double extraValue;
        int64_t timeMs;
    };
    using Clock = std::chrono::steady_clock;

    void RunWriter();
    void RunSender();
    void WriteRecords(std::vector<Record>& records);
    bool PostOneBatch(bool atExit);
    void Enqueue(Record record);

    AnalyticsPipeOptions mOptions;
    std::thread mWriter;
    std::thread mSender;
    mutable std::mutex mMutex;
    std::condition_variable mWake;                 // the writer: events queued, or stop
    std::condition_variable mSendWake;             // the sender: events in the outbox, or the writer done
    std::condition_variable mProgress;
    std::vector<Record> mQueue;
    uint64_t mSubmitted = 0;
    uint64_t mWrittenCount = 0;
    bool mStop = false;
    bool mWriterDone = false;
    std::atomic<bool> mRunning{false};
    Stats mStats;

    // Worker only.
    struct Worker;
    std::unique_ptr<Worker> mWorker;
};
