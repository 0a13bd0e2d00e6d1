// WebWorker — the threads behind WebRequest: one runs every transfer through a libcurl multi handle, one
// decodes downloaded audio. Internal to engine/web; the game sees WebRequest and Web.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "engine/web/WebRequest.h"

struct WebRequest::Transfer {
    // Set before the transfer is queued; read-only afterwards.
    std::string curlUrl;                      // empty when the address was refused before any transfer
    METHOD method = METHOD::GET;
    bool decodeAudio = false;
    Options options;
    std::string name;                          // the clip name for audio requests

    // Written by the worker while it runs, read by the main thread for progress.
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> total{0};
    std::atomic<bool> abort{false};

    // Written by the worker threads before the transfer is handed back; read by the main thread after
    // Web::Poll has delivered it.
    RESULT result = RESULT::IN_PROGRESS;
    long responseCode = 0;
    std::string error;
    std::vector<uint8_t> body;
    AudioClipPtr clip;

    bool delivered = false;                    // main thread only
};

class WebWorker {
public:
    static WebWorker& Instance();
    ~WebWorker();

    void Submit(std::shared_ptr<WebRequest::Transfer> transfer);
    // Finished transfers in the order they finished; the caller marks them delivered.
    std::vector<std::shared_ptr<WebRequest::Transfer>> TakeFinished();
    void Stop();
    size_t GetPendingCount() const { return mPending.load(); }

private:
    WebWorker() = default;
    void EnsureRunning();                       // under mMutex
    void RunTransfers();
    void RunDecoder();
    void Finish(std::shared_ptr<WebRequest::Transfer> transfer);

    std::mutex mMutex;
    std::condition_variable mDecodeWake;
    std::deque<std::shared_ptr<WebRequest::Transfer>> mIncoming;
    std::deque<std::shared_ptr<WebRequest::Transfer>> mToDecode;
    std::vector<std::shared_ptr<WebRequest::Transfer>> mFinished;
    std::atomic<size_t> mPending{0};
    bool mStopping = false;
    void* mMulti = nullptr;                    // CURLM*, made by the transfer thread
    std::thread mTransferThread;
    std::thread mDecoderThread;
};
