/*
 * Runs the transfers on one thread and opens audio clips on another, passing each transfer along
 * by shared pointer. Submit puts it in mIncoming, RunTransfers drives it through curl, and Finish
 * sends it to mFinished or, for audio that downloaded successfully, to mToDecode, from where
 * RunDecoder moves it to mFinished. TakeFinished empties that list for the main thread. mMutex
 * guards the queues and mStopping, while a transfer's plain result fields belong to the thread
 * working on it. The first accepted Submit starts the threads; Stop joins them and answers what is
 * left.
 */
#include "engine/web/WebWorker.h"
#include <curl/curl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include "engine/audio/Mp3Decoder.h"

namespace {

// One running transfer as curl sees it. curl keeps raw pointers to this object and its error
// buffer, so it sits behind a unique_ptr and stays put while the running list grows.
struct Easy {
    CURL* handle = nullptr;
    std::shared_ptr<WebRequest::Transfer> transfer;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    bool outOfMemory = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* easy = static_cast<Easy*>(user);
    WebRequest::Transfer& t = *easy->transfer;
    const size_t n = size * count;
    // A body of exactly maxBytes passes: with a limit of 10, 8 + 2 is taken and 8 + 3 is refused.
    if (t.body.size() + n > t.options.maxBytes) {
        easy->tooLarge = true;
        return 0;                                // curl ends the transfer with a write error
    }
    // An exception must not unwind through curl's C frames: a body that outgrows memory ends its transfer.
    try {
        if (t.body.empty()) {
            // On the first chunk the announced length sizes the buffer once, which saves
            // regrowing; it is only a claim, so the limit caps it, and -1 means unknown.
            curl_off_t length = -1;
            if (curl_easy_getinfo(easy->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
                t.body.reserve(std::min<size_t>(static_cast<size_t>(length), t.options.maxBytes));
        }
        t.body.insert(t.body.end(), data, data + n);
    } catch (const std::bad_alloc&) {
        easy->outOfMemory = true;
        return 0;
    } catch (const std::length_error&) {
        easy->outOfMemory = true;
        return 0;
    }
    return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t)
{
    WebRequest::Transfer& t = *static_cast<Easy*>(user)->transfer;
    t.total.store(dlTotal);
    t.received.store(dlNow);
    // A nonzero answer makes curl end the transfer; this is how Abort reaches it.
    return t.abort.load() ? 1 : 0;
}

// curl says "timed out" alike for a slow connect, a stall and the whole deadline; the clock tells them apart.
bool PastDeadline(CURL* handle, double timeoutSeconds)
{
    curl_off_t micros = 0;
    curl_easy_getinfo(handle, CURLINFO_TOTAL_TIME_T, &micros);
    // With one percent of slack, a 300 s deadline counts as reached from 297 s, or 297000000
    // microseconds.
    return static_cast<double>(micros) >= timeoutSeconds * 1e6 * 0.99;
}

std::string FormatSeconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

}  // namespace

WebWorker& WebWorker::Instance()
{
    static WebWorker worker;
    return worker;
}

WebWorker::~WebWorker() { Stop(); }

void WebWorker::Submit(std::shared_ptr<WebRequest::Transfer> transfer)
{
    // Counted before it is queued: were it delivered first, TakeFinished would take the unsigned
    // count below zero and wrap it.
    ++mPending;
    std::lock_guard<std::mutex> lock(mMutex);
    if (transfer->curlUrl.empty()) {                 // refused up front: answered like any other failure
        mFinished.push_back(std::move(transfer));
        return;
    }
    EnsureRunning();
    mIncoming.push_back(std::move(transfer));
    if (mMulti) curl_multi_wakeup(static_cast<CURLM*>(mMulti));
}

std::vector<std::shared_ptr<WebRequest::Transfer>> WebWorker::TakeFinished()
{
    std::vector<std::shared_ptr<WebRequest::Transfer>> out;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        out.swap(mFinished);
    }
    mPending -= out.size();
    return out;
}

void WebWorker::EnsureRunning()
{
    // A joinable thread means running, since the threads are joined nowhere but in Stop.
    if (mTransferThread.joinable()) return;
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    mStopping = false;
    // Must exist before the thread starts: RunTransfers copies the pointer once, without the lock.
    mMulti = curl_multi_init();
    mTransferThread = std::thread([this] { RunTransfers(); });
    mDecoderThread = std::thread([this] { RunDecoder(); });
}

void WebWorker::Stop()
{
    {
        // The flag is set under the lock so the decoder cannot check it, miss the change and then
        // sleep through the notification. The lock ends before the joins because both threads need
        // it to finish.
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mTransferThread.joinable()) return;
        mStopping = true;
        curl_multi_wakeup(static_cast<CURLM*>(mMulti));
    }
    mDecodeWake.notify_all();
    mTransferThread.join();
    mDecoderThread.join();
    // Only after the join, when the thread has removed and freed its easy handles.
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
    mMulti = nullptr;
    // Whatever had not finished is answered as aborted, so every request still ends.
    std::lock_guard<std::mutex> lock(mMutex);
    auto abandon = [this](std::shared_ptr<WebRequest::Transfer>& t) {
        t->result = WebRequest::RESULT::CONNECTION_ERROR;
        t->error = "aborted: web service stopped";
        t->body.clear();
        mFinished.push_back(std::move(t));
    };
    for (auto& t : mIncoming) abandon(t);
    for (auto& t : mToDecode) abandon(t);
    mIncoming.clear();
    mToDecode.clear();
}

void WebWorker::Finish(std::shared_ptr<WebRequest::Transfer> transfer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // An audio request counts as finished only after decoding, so a plain one downloaded later can
    // overtake it. Failed audio skips the decoder.
    if (transfer->decodeAudio && transfer->result == WebRequest::RESULT::SUCCESS) {
        mToDecode.push_back(std::move(transfer));
        mDecodeWake.notify_one();
        return;
    }
    mFinished.push_back(std::move(transfer));
}

void WebWorker::RunTransfers()
{
    CURLM* multi = static_cast<CURLM*>(mMulti);
    std::vector<std::unique_ptr<Easy>> running;

    auto start = [&](std::shared_ptr<WebRequest::Transfer> t) {
        auto easy = std::make_unique<Easy>();
        easy->transfer = std::move(t);
        const WebRequest::Transfer& tr = *easy->transfer;
        CURL* h = curl_easy_init();
        easy->handle = h;
        curl_easy_setopt(h, CURLOPT_URL, tr.curlUrl.c_str());
        curl_easy_setopt(h, CURLOPT_PRIVATE, easy.get());
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, easy->errorBuffer);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        // Only these schemes, and a redirect may never turn a network address into a local file.
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(h, CURLOPT_USERAGENT, "Tumbleroo");
        if (tr.method == WebRequest::METHOD::HEAD) curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        // The lower bound matters too: curl takes 0 as no time-out, so 0.0004 s becomes 1 ms.
        const double deadlineMs = std::clamp(tr.options.timeoutSeconds * 1000.0, 1.0, 1e9);   // a long holds it
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(deadlineMs));
        if (tr.options.stallSeconds > 0.0) {
            // curl counts the stall in whole seconds: 2.6 rounds to 3, and 0.3 is raised to 1,
            // since 0 would switch the check off.
            const long stall = std::max(1L, static_cast<long>(tr.options.stallSeconds + 0.5));
            curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tr.options.stallSeconds * 1000.0));
            curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stall);
        }
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, easy.get());
        // Progress is off by default; without this OnProgress would not run, and neither abort nor
        // progress would work.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, easy.get());
        curl_multi_add_handle(multi, h);
        running.push_back(std::move(easy));
    };

    auto complete = [&](CURL* h, CURLcode code) {
        auto it = std::find_if(running.begin(), running.end(), [h](const auto& e) { return e->handle == h; });
        if (it == running.end()) return;
        // Held here until the end so the error buffer outlives curl_easy_cleanup.
        std::unique_ptr<Easy> easy = std::move(*it);
        running.erase(it);
        WebRequest::Transfer& t = *easy->transfer;
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        t.responseCode = status;
        if (code != CURLE_OK) {
            t.result = WebRequest::RESULT::CONNECTION_ERROR;
            // These reasons come first, as curl's code alone would report just a failed write. The
            // out-of-memory message needs the body's size, so the body is cleared only afterwards.
            if (easy->tooLarge) t.error = "response larger than " + std::to_string(t.options.maxBytes) + " bytes";
            else if (easy->outOfMemory) t.error = "out of memory after " + std::to_string(t.body.size()) + " bytes";
            else if (t.abort.load()) t.error = "aborted";
            else if (code == CURLE_OPERATION_TIMEDOUT && PastDeadline(h, t.options.timeoutSeconds))
                t.error = "not finished within its deadline of " + FormatSeconds(t.options.timeoutSeconds) + " (" +
                          std::to_string(t.received.load()) + " bytes received)";
            else t.error = easy->errorBuffer[0] ? easy->errorBuffer : curl_easy_strerror(code);
            t.body.clear();
        } else if (status >= 400) {
            t.result = WebRequest::RESULT::PROTOCOL_ERROR;
            t.error = "HTTP " + std::to_string(status);
        } else {
            t.result = WebRequest::RESULT::SUCCESS;
        }
        curl_multi_remove_handle(multi, h);
        curl_easy_cleanup(h);
        Finish(std::move(easy->transfer));
    };

    for (;;) {
        {
            // The lock ends before curl runs: Finish locks the same mutex, which is not recursive,
            // and OnBody may copy much data.
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStopping) break;
            while (!mIncoming.empty()) {
                start(std::move(mIncoming.front()));
                mIncoming.pop_front();
            }
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) complete(msg->easy_handle, msg->data.result);
        // Sleeps until a socket is ready, a new request wakes it, or the timer ticks for time-outs.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }

    // Transfers caught by the stop are answered here, where their curl handles are owned; Stop
    // itself answers the queued ones.
    for (auto& easy : running) {
        easy->transfer->abort = true;
        curl_multi_remove_handle(multi, easy->handle);
        curl_easy_cleanup(easy->handle);
        WebRequest::Transfer& t = *easy->transfer;
        t.result = WebRequest::RESULT::CONNECTION_ERROR;
        t.error = "aborted: web service stopped";
        t.body.clear();
        std::lock_guard<std::mutex> lock(mMutex);
        mFinished.push_back(std::move(easy->transfer));
    }
}

void WebWorker::RunDecoder()
{
    for (;;) {
        std::shared_ptr<WebRequest::Transfer> t;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mDecodeWake.wait(lock, [this] { return mStopping || !mToDecode.empty(); });
            // Stopping wins over waiting work; Stop answers what remains in mToDecode.
            if (mStopping) return;
            // Taken out of the queue so that decoding runs without the lock and does not hold up
            // Submit or the transfers.
            t = std::move(mToDecode.front());
            mToDecode.pop_front();
        }
        std::string why;
        // The decoder answers allocation failures itself; this guard keeps anything else that throws on this
        // thread (which would end the program) a failed request instead.
        try {
            // A streamed clip: the song stays its MP3 bytes in memory and decodes as it plays.
            t->clip = t->abort.load() ? nullptr : Mp3Decoder::Open(t->body, t->name, &why);
        } catch (const std::exception& e) {
            t->clip = nullptr;
            why = e.what();
        }
        if (!t->clip) {
            t->result = t->abort.load() ? WebRequest::RESULT::CONNECTION_ERROR : WebRequest::RESULT::DATA_PROCESSING_ERROR;
            t->error = t->abort.load() ? "aborted" : "cannot decode audio: " + why;
        }
        std::lock_guard<std::mutex> lock(mMutex);
        // Goes straight to mFinished: Finish would send a successful audio transfer, whose result
        // is still SUCCESS, back to the decoder.
        mFinished.push_back(std::move(t));
    }
}
