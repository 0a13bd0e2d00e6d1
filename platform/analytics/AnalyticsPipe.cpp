/*
 * Carries analytics events from the caller to disk and to an HTTP collector. Submit stamps and
 * queues a record; a writer thread turns it into a JSON line, adds it to the outbox if it is to be
 * uploaded, and appends it to its destination's file. A sender thread posts the outbox in batches
 * and retries with growing waits. mMutex guards the queue and the counters, outboxMutex the outbox
 * while the threads run, and the two are never held together. Stop ends the writer before the
 * sender, so queued events are processed first.
 */
#include "platform/analytics/AnalyticsPipe.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/web/WebAddress.h"
#include "platform/analytics/CollectorOutbox.h"
#include "platform/analytics/JsonLinesFile.h"

// [SECTION] Helpers

namespace {

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Formats UTC with milliseconds: 1500 gives "1970-01-01T00:00:01.500Z". gmtime_r fills a local
// struct, so threads do not share a buffer.
std::string IsoTime(int64_t ms)
{
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof(text) - n, ".%03dZ", static_cast<int>(ms % 1000));
    return text;
}

// Without a write callback libcurl prints the reply to stdout. Returning less than the full size
// would abort the transfer.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

} // namespace

struct AnalyticsPipe::Worker {
    // The transparent comparison lets File search by string_view without building a string for
    // each event.
    std::map<std::string, std::unique_ptr<JsonLinesFile>, std::less<>> files;    // the writer's
    std::mutex outboxMutex;                       // the writer adds, the sender takes and acknowledges
    CollectorOutbox outbox;
    // The sender's.
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    Clock::time_point nextTry = Clock::now();
    double backoff = 1.0;
    bool failing = false;                          // the last post failed: one log line per streak
    // Set by Stop: a clean exit gives the collector until then, a post under way included.
    std::atomic<int64_t> exitDeadlineNs{INT64_MAX};
    std::string response;

    // Stop destroys the worker after joining both threads, so neither can still be using the
    // handle. Both pointers stay null when there is no collector address.
    ~Worker()
    {
        if (headers) curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
    // Opens a destination's file on its first event and keeps it for later ones. The map has no
    // lock because the writer thread alone calls this while it runs.
    JsonLinesFile* File(const char* destination, const AnalyticsPipeOptions& options)
    {
        auto found = files.find(std::string_view(destination));
        if (found != files.end()) return found->second.get();
        auto file = std::make_unique<JsonLinesFile>();
        file->Open(options.folder + "/" + destination + ".jsonl", options.maxFileBytes, options.keepOldFiles);
        return files.emplace(destination, std::move(file)).first->second.get();
    }
};

// [SECTION] Life cycle

AnalyticsPipe& AnalyticsPipe::Shared()
{
    static AnalyticsPipe pipe;
    return pipe;
}

AnalyticsPipe::AnalyticsPipe() = default;
AnalyticsPipe::~AnalyticsPipe() { Stop(); }

// Stops an earlier run first, so it can be called again with new options. On failure the pipe
// stays stopped and Submit ignores events.
bool AnalyticsPipe::Start(const AnalyticsPipeOptions& options)
{
    Stop();
    if (!Files::CreateDirectories(options.folder) || !Files::IsDirectory(options.folder)) {
        Log::Warning("Analytics: cannot make the folder ", options.folder, "; no event is kept");
        return false;
    }
    mOptions = options;
    mWorker = std::make_unique<Worker>();
    // The floor keeps the wait above zero; doubling zero would leave the sender retrying without a
    // pause.
    mWorker->backoff = std::max(options.retryMinSeconds, 0.01);
    if (!options.collectorUrl.empty()) {
        static std::once_flag once;
        // libcurl's global set-up belongs to the process, not to a run, so a restart must not
        // repeat it.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        mWorker->outbox.Open(options.folder, options.outboxMaxEvents);
        mWorker->curl = curl_easy_init();
        mWorker->headers = curl_slist_append(nullptr, "Content-Type: application/json");
        // No "100 continue" round trip before a batch: a collector that never answers it would cost a second each.
        mWorker->headers = curl_slist_append(mWorker->headers, "Expect:");
    }
    {
        std::lock_guard lock(mMutex);
        mStop = false;
        mQueue.clear();
        mSubmitted = mWrittenCount = 0;
        mStats = {};
        // Events left by an earlier run count as waiting from the start, so the sender posts them
        // without needing a new Submit.
        mStats.waiting = mWorker->outbox.Size();
    }
    // Reset before the threads start: a true value left by the last Stop would send the new sender
    // straight to its exit phase.
    mWriterDone = false;
    mRunning = true;
    mWriter = std::thread([this] { RunWriter(); });
    // Without a curl handle there is no sender, and events go to the files alone.
    if (mWorker->curl) mSender = std::thread([this] { RunSender(); });
    return true;
}

// The writer's joinable state tells whether a run exists, so a second call, or the destructor
// after a call, does nothing.
void AnalyticsPipe::Stop()
{
    if (!mWriter.joinable()) return;
    {
        std::lock_guard lock(mMutex);
        mStop = true;
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(mOptions.exitFlushSeconds));
        // Atomic because the transfer callback reads it without a lock; setting it here also
        // limits a post that is already under way.
        mWorker->exitDeadlineNs = deadline.time_since_epoch().count();
    }
    mWake.notify_all();
    mWriter.join();                                // everything handed over is on disk now
    {
        std::lock_guard lock(mMutex);
        // Set under the mutex, so the sender cannot miss the change between testing its condition
        // and going to sleep.
        mWriterDone = true;
    }
    mSendWake.notify_all();
    if (mSender.joinable()) mSender.join();
    mWorker->outbox.Close();
    mWorker.reset();
    mRunning = false;
    mProgress.notify_all();
}

// [SECTION] Handing over (main thread)

void AnalyticsPipe::Submit(const char* destination, std::string_view name, AnalyticParams params, bool upload,
                           std::string_view extraKey, double extraValue)
{
    if (!mRunning) return;
    // The time is taken at hand-over, so a delay in the queue does not shift it. The destination
    // is kept as a bare pointer, so its text must outlive the record, as a literal does.
    Enqueue({destination, std::string(name), std::move(params), {}, false, upload, std::string(extraKey), extraValue, NowMs()});
}

void AnalyticsPipe::Submit(const char* destination, std::string_view name, const TextParams& params, bool upload)
{
    if (!mRunning) return;
    // The true flag marks the text form, which tells the writer which of the two parameter lists
    // to read.
    Enqueue({destination, std::string(name), {}, params, true, upload, {}, 0.0, NowMs()});
}

void AnalyticsPipe::Enqueue(Record record)
{
    {
        std::lock_guard lock(mMutex);
        // A full queue drops the new event instead of blocking the caller. It is not counted as
        // submitted, so the wait functions do not wait for it; only the first drop of a run is
        // logged.
        if (mQueue.size() >= mOptions.maxQueued) {
            if (mStats.dropped++ == 0) Log::Warning("Analytics: events come faster than they are written; some are dropped");
            return;
        }
        mQueue.push_back(std::move(record));
        ++mSubmitted;
    }
    mWake.notify_one();
}

void AnalyticsPipe::WaitWritten()
{
    std::unique_lock lock(mMutex);
    // The target is fixed on entry, so events submitted later do not prolong the wait. Events
    // whose file write failed count as done too.
    const uint64_t target = mSubmitted;
    mProgress.wait(lock, [&] { return mWrittenCount >= target || !mRunning; });
}

bool AnalyticsPipe::WaitSent(double seconds)
{
    std::unique_lock lock(mMutex);
    const uint64_t target = mSubmitted;
    // The whole outbox must be empty, including events from earlier runs or later submits. A batch
    // the collector refused also leaves the outbox, so true does not prove delivery. A timeout or
    // a stop gives false.
    return mProgress.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return !mRunning || (mWrittenCount >= target && mStats.waiting == 0); }) &&
           mRunning;
}

AnalyticsPipe::Stats AnalyticsPipe::GetStats() const
{
    std::lock_guard lock(mMutex);
    return mStats;
}

// [SECTION] Worker

void AnalyticsPipe::RunWriter()
{
    Worker& w = *mWorker;
    std::vector<Record> records;
    for (;;) {
        bool stopping = false;
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [&] { return mStop || !mQueue.empty(); });
            // Takes the whole queue in one swap, so formatting and disk work happen outside the
            // lock. The cleared vector goes back as the next queue and its capacity is reused.
            records.swap(mQueue);
            // Read under the same lock as the swap: when it is true, the records just taken
            // include all that were queued before Stop.
            stopping = mStop;
        }
        WriteRecords(records);
        records.clear();
        if (stopping) break;
    }
    for (auto& [name, file] : w.files) file->Close();
}

void AnalyticsPipe::RunSender()
{
    Worker& w = *mWorker;
    for (;;) {
        {
            std::unique_lock lock(mMutex);
            // After a failed post events are still waiting but nextTry lies ahead, so new events
            // wake the sender without cutting the backoff short.
            const auto ready = [&] { return mWriterDone || (mStats.waiting > 0 && Clock::now() >= w.nextTry); };
            while (!ready()) {
                if (mStats.waiting > 0) mSendWake.wait_until(lock, w.nextTry);
                else mSendWake.wait(lock);
            }
            if (mWriterDone) break;
        }
        PostOneBatch(false);
    }
    // A clean exit: what is left goes now if the collector takes it before the deadline, else at the next start.
    while (Clock::now().time_since_epoch().count() < w.exitDeadlineNs && PostOneBatch(true)) {
        // Reached after a batch was taken or refused. A failed post ends the loop instead, since
        // there is no time to sit out a backoff.
        std::lock_guard lock(mMutex);
        if (mStats.waiting == 0) break;
    }
    std::lock_guard lock(mMutex);
    if (mStats.waiting > 0) Log::Info("Analytics: ", mStats.waiting, " events wait in the outbox for the collector's next run");
}

void AnalyticsPipe::WriteRecords(std::vector<Record>& records)
{
    if (records.empty()) return;
    Worker& w = *mWorker;
    uint64_t written = 0;
    for (Record& record : records) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["time"] = IsoTime(record.timeMs);
        line["destination"] = record.destination;
        line["name"] = record.name;
        line["parameters"] = record.isText ? AnalyticValues::ToJson(record.textParams) : AnalyticValues::ToJson(record.params);
        if (!record.extraKey.empty()) line[record.extraKey] = record.extraValue;
        // No indentation keeps an event on one line. Invalid UTF-8 is replaced, since the default
        // handler would throw and an uncaught exception in this thread ends the program.
        const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // The outbox first: a kill between the two leaves an event the collector gets but no file shows, never
        // one the file shows and the collector never gets.
        if (record.upload && w.curl) {
            // Locked per record, so the sender can take or acknowledge a batch between two of
            // them.
            std::lock_guard lock(w.outboxMutex);
            w.outbox.Add(text);
        }
        if (w.File(record.destination, mOptions)->Append(text)) ++written;
    }
    size_t waiting = 0;
    {
        std::lock_guard lock(w.outboxMutex);
        waiting = w.outbox.Size();
    }
    {
        std::lock_guard lock(mMutex);
        // Both numbers change under one lock, so WaitSent cannot see events as written before they
        // show up as waiting.
        mWrittenCount += records.size();
        mStats.written += written;
        mStats.waiting = waiting;
    }
    mProgress.notify_all();
    mSendWake.notify_all();
}

// Returns true when the batch is settled, whether taken, refused or empty, and false when it stays
// in the outbox for another try.
bool AnalyticsPipe::PostOneBatch(bool atExit)
{
    Worker& w = *mWorker;
    uint64_t lastSeq = 0;
    size_t count = 0;
    std::string body;
    {
        std::lock_guard lock(w.outboxMutex);
        count = std::min(mOptions.batchMaxEvents, w.outbox.Size());
        // The batch is copied out and the lock released before the network call, so a slow
        // collector does not hold up the writer. lastSeq marks its end; events added meanwhile are
        // not acknowledged with it.
        body = w.outbox.TakeBatch(mOptions.batchMaxEvents, lastSeq);
    }
    if (count == 0) return true;

    CURL* curl = w.curl;
    // Clears the options but keeps open connections, so the next batch can reuse one.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, mOptions.collectorUrl.c_str());
    // Keeps libcurl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy this buffer, so body has to live until the transfer returns.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, w.headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(mOptions.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(mOptions.requestTimeoutSeconds * 1000));
    // A clean exit waits for the collector only so long.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &w);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                     +[](void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                         // A non-zero result aborts the transfer, which then counts as a failed
                         // post and leaves the batch in the outbox. Until Stop the deadline is
                         // INT64_MAX, so this stays 0.
                         return Clock::now().time_since_epoch().count() > static_cast<Worker*>(data)->exitDeadlineNs ? 1 : 0;
                     });
    const CURLcode result = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);

    const bool taken = result == CURLE_OK && code >= 200 && code < 300;
    // A client error would come back for the same body and block the events behind it, so the
    // batch is given up. 408 and 429 are passing states and are retried like a 503.
    const bool refused = result == CURLE_OK && code >= 400 && code < 500 && code != 408 && code != 429;
    if (taken || refused) {
        if (refused) Log::Warning("Analytics: the collector refused a batch of ", count, " events (HTTP ", code, "); it is dropped");
        size_t waiting = 0;
        {
            std::lock_guard lock(w.outboxMutex);
            w.outbox.Acknowledge(lastSeq);
            waiting = w.outbox.Size();
        }
        if (w.failing) Log::Info("Analytics: the collector takes events again");
        w.failing = false;
        w.backoff = std::max(mOptions.retryMinSeconds, 0.01);
        std::lock_guard lock(mMutex);
        w.nextTry = Clock::now();
        // A refused batch leaves the outbox without counting as posted.
        if (taken) mStats.posted += count;
        mStats.waiting = waiting;
    } else {
        if (!w.failing && !atExit) {
            const std::string why = result != CURLE_OK ? curl_easy_strerror(result) : "HTTP " + std::to_string(code);
            Log::Warning("Analytics: the collector ", WebAddress::Redacted(mOptions.collectorUrl), " did not take events (",
                         why, "); they wait on disk and are sent again");
        }
        w.failing = true;
        std::lock_guard lock(mMutex);
        // Waits the current backoff, then doubles it. With a minimum of 1 s and a maximum of 60 s
        // the waits run 1, 2, 4, 8, 16, 32, 60. A maximum below the minimum is raised to it.
        w.nextTry = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(w.backoff));
        w.backoff = std::min(w.backoff * 2.0, std::max(mOptions.retryMaxSeconds, mOptions.retryMinSeconds));
        ++mStats.failedPosts;
    }
    mProgress.notify_all();
    return taken || refused;
}
