/*
 * Builds a Transfer from an address and options, hands it to the worker, and reads the outcome
 * back through the same shared object. Start turns the address into the form libcurl takes; a
 * refused one still goes through Submit, so its error arrives at a later Poll. Until delivered is
 * set, the getters answer with placeholders, because the worker threads may still be writing the
 * plain fields; the progress counters and the abort flag are atomic.
 */
#include "engine/web/WebRequest.h"
#include <algorithm>
#include <filesystem>
#include "engine/web/WebAddress.h"
#include "engine/web/WebWorker.h"

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

std::string PercentEncodePath(const std::string& path)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // Unsigned bytes keep both table indices within 0 to 15, also for UTF-8: a space, 0x20,
    // becomes %20 and 0xC3 becomes %C3.
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// The address as libcurl takes it, or empty when it is refused. Local paths are taken literally and encoded,
// so a space or '#' in a song's file name cannot change what is read.
std::string ToCurlUrl(const std::string& url, std::string& error)
{
    if (StartsWith(url, "http://") || StartsWith(url, "https://")) return url;
    std::string path;
    if (StartsWith(url, "file://")) {
        path = url.substr(7);
        // Cuts only the nine letters of the host, so "localhost/data/a.mp3" becomes "/data/a.mp3".
        if (StartsWith(path, "localhost/")) path = path.substr(9);
    } else if (url.find("://") != std::string::npos) {
        error = "unsupported address: " + WebAddress::Redacted(url);
        return {};
    } else {
        path = url;
    }
    if (path.empty()) {
        error = "empty path";
        return {};
    }
    if (path.find('\0') != std::string::npos) {
        error = "bad path";
        return {};
    }
    std::error_code ec;
    // A relative path is resolved against the working directory; if that fails, the path is used
    // as given.
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    std::string full = ec ? path : absolute.string();
    // "file:///" + "/abs/path" gives two slashes; one is the root.
    size_t firstKept = full.find_first_not_of('/');
    full = "/" + (firstKept == std::string::npos ? std::string() : full.substr(firstKept));
    return "file://" + PercentEncodePath(full);
}

}  // namespace

WebRequest::WebRequest(std::string url, std::shared_ptr<Transfer> transfer) : mUrl(std::move(url)), mTransfer(std::move(transfer)) {}

// Reads delivered, which belongs to the main thread, so the last reference must be dropped there.
WebRequest::~WebRequest()
{
    // A request dropped before it is done is not worth finishing.
    if (mTransfer && !mTransfer->delivered) mTransfer->abort = true;
}

std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, METHOD method, bool decodeAudio, const Options& options)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->method = method;
    transfer->decodeAudio = decodeAudio;
    transfer->options = options;
    if (transfer->options.timeoutSeconds <= 0.0) transfer->options.timeoutSeconds = Options::DEFAULT_TIMEOUT_SECONDS;
    // With no slash, npos + 1 wraps to 0 and the whole text is kept; "/data/My Song.mp3" names the
    // clip "My Song".
    std::string name = url.substr(url.find_last_of('/') + 1);
    transfer->name = name.substr(0, name.find_last_of('.'));
    transfer->curlUrl = ToCurlUrl(url, transfer->error);
    if (transfer->curlUrl.empty()) transfer->result = RESULT::CONNECTION_ERROR;
    // Takes its own share of the transfer before the next line moves this one away; the private
    // constructor rules out make_shared.
    std::shared_ptr<WebRequest> request(new WebRequest(url, transfer));
    WebWorker::Instance().Submit(std::move(transfer));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const Options& options)
{
    return Start(url, METHOD::GET, false, options);
}

std::shared_ptr<WebRequest> WebRequest::Head(const std::string& url, const Options& options)
{
    return Start(url, METHOD::HEAD, false, options);
}

std::shared_ptr<WebRequest> WebRequest::GetAudioClip(const std::string& url, const Options& options)
{
    return Start(url, METHOD::GET, true, options);
}

bool WebRequest::IsDone() const { return mTransfer->delivered; }

WebRequest::RESULT WebRequest::GetResult() const { return mTransfer->delivered ? mTransfer->result : RESULT::IN_PROGRESS; }

long WebRequest::GetResponseCode() const { return mTransfer->delivered ? mTransfer->responseCode : 0; }

const std::string& WebRequest::GetError() const
{
    static const std::string NONE;
    return mTransfer->delivered ? mTransfer->error : NONE;
}

float WebRequest::GetDownloadProgress() const
{
    if (mTransfer->delivered) return 1.0f;
    const int64_t total = mTransfer->total.load();
    if (total <= 0) return 0.0f;
    // The two counters are stored separately, so the clamp covers a pair read from different
    // moments; 3 of 12 MB gives 0.25.
    return std::clamp(static_cast<float>(static_cast<double>(mTransfer->received.load()) / static_cast<double>(total)), 0.0f, 1.0f);
}

// The reference stays valid while the request lives. After an HTTP error it holds the body the
// server sent with that error.
const std::vector<uint8_t>& WebRequest::GetData() const
{
    static const std::vector<uint8_t> NONE;
    return mTransfer->delivered ? mTransfer->body : NONE;
}

std::string WebRequest::GetText() const
{
    const std::vector<uint8_t>& data = GetData();
    return std::string(data.begin(), data.end());
}

AudioClipPtr WebRequest::GetAudioClip() const { return mTransfer->delivered ? mTransfer->clip : nullptr; }

// Only raises a flag that the worker threads check; a transfer already waiting for delivery keeps
// its result.
void WebRequest::Abort() { mTransfer->abort = true; }
