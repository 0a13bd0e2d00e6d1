// WebRequest — one asynchronous GET or HEAD of an http(s):// address, a file:// address or a plain file path,
// run by libcurl on the web worker thread. A request starts when it is made; its outcome becomes visible on
// the main thread at the next Web::Poll(), so a routine polls IsDone() once per frame and nothing blocks.
//
// An audio request (GetAudioClip) also opens the downloaded MPEG audio as a streamed clip (checked and indexed),
// on the decoder thread, before it is done. file:// addresses carry a raw path ("file:///data/My Song.mp3"): it is not percent-decoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"

struct WebRequestOptions {
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 300.0;
    // The deadline of the whole transfer, connecting included: a server that drips a byte now and then never
    // trips the stall limit, so this is what ends it. 0 or less takes the default; no request goes on forever.
    double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    double stallSeconds = 30.0;        // no byte for this long (connecting included) ends the request
    size_t maxBytes = size_t{512} << 20;
};

class WebRequest {
public:
    enum class METHOD : int32_t { GET, HEAD };
    enum class RESULT : int32_t { IN_PROGRESS, SUCCESS, CONNECTION_ERROR, PROTOCOL_ERROR, DATA_PROCESSING_ERROR };

    using Options = WebRequestOptions;

    static std::shared_ptr<WebRequest> Get(const std::string& url, const Options& options = {});
    static std::shared_ptr<WebRequest> Head(const std::string& url, const Options& options = {});
    static std::shared_ptr<WebRequest> GetAudioClip(const std::string& url, const Options& options = {});

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& GetUrl() const { return mUrl; }
    bool IsDone() const;
    RESULT GetResult() const;
    bool IsNetworkError() const { return GetResult() == RESULT::CONNECTION_ERROR; }
    bool IsHttpError() const { return GetResult() == RESULT::PROTOCOL_ERROR; }
    bool IsSuccess() const { return GetResult() == RESULT::SUCCESS; }
    long GetResponseCode() const;            // 0 for file addresses
    const std::string& GetError() const;     // empty on success
    float GetDownloadProgress() const;       // 0–1; 1 once done; 0 while the size is unknown

    // Valid once done.
    const std::vector<uint8_t>& GetData() const;
    std::string GetText() const;
    AudioClipPtr GetAudioClip() const;       // audio requests only; null unless SUCCESS

    // Ends the request soon as a connection error; it is still delivered by a later Poll.
    void Abort();

    struct Transfer;                          // shared with the worker threads

private:
    WebRequest(std::string url, std::shared_ptr<Transfer> transfer);
    static std::shared_ptr<WebRequest> Start(const std::string& url, METHOD method, bool decodeAudio, const Options& options);

    std::string mUrl;
    std::shared_ptr<Transfer> mTransfer;
};
