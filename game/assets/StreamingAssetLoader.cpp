/*
 * Fetches note content, audio clips and text by name or address, and checks whether a known
 * address can be reached. A load method first has GetPath turn the name into an address (network,
 * cached copy, device file or packaged file), then starts a routine that waits on the web request
 * across frames and answers the callback. An empty address means refusal and is answered as a
 * failure one frame later. ContentRoutine and AudioRoutine store what they fetched from the
 * network, and a later GetPath finds it there by file name. Text is fetched but not stored.
 */
#include "game/assets/StreamingAssetLoader.h"
#include <algorithm>
#include <cctype>
#include <exception>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebRequest.h"
#include "game/config/Config.h"
#include "game/content/ContentError.h"
#include "game/content/NoteGeneration.h"

namespace {

// substr clamps the count to the text's length, so a text shorter than the prefix compares unequal
// instead of reading past its end.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

WebRequest::Options DownloadOptions(float stallSeconds, float timeoutSeconds)
{
    WebRequest::Options options;
    options.stallSeconds = stallSeconds;
    options.timeoutSeconds = timeoutSeconds;
    return options;
}

// Writes a downloaded network file to the cache; false when it should have been stored and could not be.
bool StoreInCache(const std::string& address, const std::vector<uint8_t>& bytes)
{
    std::optional<std::string> name = StreamingAssetLoader::GetCacheFileName(address);
    if (!name) {
        Log::Warning("StreamingAssetLoader: not caching ", WebAddress::Redacted(address), ": its file name is not a plain name");
        // True, because an address without a usable cache name is no failure: the caller still
        // delivers what it loaded.
        return true;
    }
    return Files::WriteBytes(StreamingAssetLoader::GetCachePath(*name), bytes);
}

}  // namespace

// The test-build flag is copied here, so flipping it later does not change an existing loader. The
// copy governs only the lookup in GetPath; the routines store network downloads either way.
StreamingAssetLoader::StreamingAssetLoader() : mIsUseCache(!Config::IS_TEST_BUILD) {}

// [SECTION] Requests

void StreamingAssetLoader::LoadNolvariContentFile(const std::string& fileName, const std::string& path, Difficulty difficulty,
                                                  ProgressCallback progress, NotesCallback callback)
{
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing
    // and the routine can answer without a test. An empty progress callback stays empty and is
    // tested before each use.
    if (!callback) callback = [](std::optional<std::vector<NoteData>>) {};
    std::string address = GetPath(path, fileName);
    // The refusal goes through a routine too, so the callback does not run inside this call and
    // the caller can finish its own set-up first.
    if (address.empty()) StartRoutine(AnswerNextFrame([callback] { callback(std::nullopt); }));
    else StartRoutine(ContentRoutine(std::move(address), difficulty, std::move(progress), std::move(callback)));
}

void StreamingAssetLoader::LoadAudioClip(const std::string& fileName, const std::string& path, ProgressCallback progress,
                                         ClipCallback callback)
{
    if (!callback) callback = [](AudioClipPtr) {};
    std::string address = GetPath(path, fileName);
    if (address.empty()) StartRoutine(AnswerNextFrame([callback] { callback(nullptr); }));
    else StartRoutine(AudioRoutine(std::move(address), std::move(progress), std::move(callback)));
}

void StreamingAssetLoader::LoadString(const std::string& fileName, const std::string& path, TextCallback callback)
{
    if (!callback) callback = [](std::optional<std::string>) {};
    std::string address = GetPath(path, fileName);
    if (address.empty()) StartRoutine(AnswerNextFrame([callback] { callback(std::nullopt); }));
    else StartRoutine(TextRoutine(std::move(address), std::move(callback)));
}

void StreamingAssetLoader::CheckInternet(CheckCallback callback)
{
    if (!callback) callback = [](bool) {};
    StartRoutine(InternetRoutine(std::move(callback)));
}

// [SECTION] Where a file comes from

std::string StreamingAssetLoader::GetPath(const std::string& path, const std::string& url)
{
    if (IsNetworkAddress(url)) {
        if (!mIsUseCache) {
            Log::Info("StreamingAssetLoader load file with cache is disabled ", WebAddress::Redacted(url));
            return url;
        }
        std::optional<std::string> name = GetCacheFileName(url);
        // A cached copy is chosen by its name alone; neither its age nor its content is compared
        // with the network file.
        if (name && Files::Exists(GetCachePath(*name))) {
            // The name may carry the address's query; the log shows it without.
            const std::string shown = WebAddress::Redacted(url);
            Log::Info("StreamingAssetLoader load file from cache ", shown.substr(shown.find_last_of('/') + 1));
            return "file:///" + GetCachePath(*name);
        }
        Log::Info("StreamingAssetLoader load file from cloud ", WebAddress::Redacted(url));
        return url;
    }
    if (IsDeviceAddress(url)) return url;
    if (!IsPackagedName(url)) {
        Log::Warning("StreamingAssetLoader: refusing ", WebAddress::Redacted(url),
                     ": not a network address and not a file inside the packaged folder");
        // The empty string is the refusal that the load methods test for.
        return {};
    }
    Log::Info("StreamingAssetLoader load file from streaming assets path ", url);
    return Paths::Join(Paths::AssetsFolder() + "/" + path, url);
}

bool StreamingAssetLoader::IsNetworkAddress(std::string_view url) { return StartsWith(url, "http://") || StartsWith(url, "https://"); }

bool StreamingAssetLoader::IsDeviceAddress(std::string_view url) { return StartsWith(url, "file:///"); }

// Refuses on the first rule broken. The empty test must come first, since front() is undefined on
// an empty view.
bool StreamingAssetLoader::IsPackagedName(std::string_view url)
{
    if (url.empty() || url.front() == '/') return false;
    for (char c : url)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // A scheme is a letter, then letters, digits, '+', '-' or '.', then ':' ("file:", "c:", "data:").
    const size_t colon = url.find(':');
    // Only text that could be a scheme is refused: "c:x" fails, while "songs/a:b" passes because
    // '/' cannot occur in a scheme, and "1:2" passes because a scheme starts with a letter.
    if (colon != std::string_view::npos && std::isalpha(static_cast<unsigned char>(url.front()))) {
        const std::string_view scheme = url.substr(0, colon);
        auto isSchemeChar = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
        if (std::all_of(scheme.begin(), scheme.end(), isSchemeChar)) return false;
    }
    // Walks the segments between slashes and compares each as a whole: "a/../b" is refused at its
    // second segment, while "a..b" passes. On the last segment find returns npos, min makes that
    // the size, and start becomes size + 1, which ends the loop.
    for (size_t start = 0; start <= url.size();) {
        const size_t end = std::min(url.find('/', start), url.size());
        if (url.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> StreamingAssetLoader::GetCacheFileName(std::string_view url)
{
    const size_t slash = url.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return std::nullopt;
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    return std::string(name);
}

std::string StreamingAssetLoader::GetCachePath(const std::string& fileName)
{
    return Paths::Join(Paths::PersistentDataFolder(), fileName);
}

// [SECTION] Routines

Routine StreamingAssetLoader::ContentRoutine(std::string address, Difficulty difficulty, ProgressCallback progress,
                                            NotesCallback callback)
{
    std::shared_ptr<WebRequest> request = WebRequest::Get(address, DownloadOptions(StallTimeout, DownloadTimeout));
    // Progress is reported only while the request is unfinished, so a caller must not wait for a
    // final 1.0; a request that is done at the first test reports nothing.
    while (!request->IsDone()) {
        if (progress) progress(request->GetDownloadProgress());
        co_await NextFrame();
    }
    if (!request->IsSuccess()) {
        Log::Warning("StreamingAssetLoader: cannot load ", WebAddress::Redacted(address), ": ", request->GetError());
        callback(std::nullopt);
        co_return;
    }
    // A reference into the request, valid because the shared pointer in this routine keeps the
    // request alive to the end.
    const std::vector<uint8_t>& bytes = request->GetData();
    if (bytes.empty()) {
        Log::Warning("StreamingAssetLoader: ", WebAddress::Redacted(address), " is empty");
        callback(std::nullopt);
        co_return;
    }

    // Content reaches the cache only after it was decrypted and turned into notes without an error.
    std::optional<std::vector<NoteData>> notes;
    std::string why;
    try {
        std::optional<std::vector<NoteData>> made;
        bool failed = false;
        // The outcome arrives through one of the two callbacks or as an exception. The callbacks
        // write to locals of this block and the result is read right after the call, so they must
        // run before LoadFileContent returns.
        NoteGeneration::LoadFileContent(
            bytes, difficulty, [&made](std::vector<NoteData> list) { made = std::move(list); },
            [&failed, &why](const std::string& message) {
                failed = true;
                why = message;
            });
        if (made && !failed) {
            // Files from the device or the cache skip the write. When a network file cannot be
            // written, notes stays empty and the load answers absent, whereas AudioRoutine still
            // delivers its clip.
            if (IsNetworkAddress(address) && !StoreInCache(address, bytes)) why = "the cache write failed";
            else notes = std::move(made);
        } else if (!failed) {
            why = "no notes were delivered";
        }
    } catch (const ContentError& e) {
        why = e.Describe();                      // the reader's cause too, not only its headline
    } catch (const std::bad_alloc&) {
        // Must stand before std::exception, its base class, or that handler would take it.
        why = "out of memory: the content needs more than there is";
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "unknown error";
    }
    if (!notes) Log::Warning("StreamingAssetLoader: cannot read content ", WebAddress::Redacted(address), ": ", why);
    // Outside the try block, so an exception from the callback is neither taken for a content
    // error nor followed by a second answer.
    callback(std::move(notes));
}

// The address and callbacks are taken by value because a coroutine outlives the call that starts
// it; references could dangle after the first wait.
Routine StreamingAssetLoader::AudioRoutine(std::string address, ProgressCallback progress, ClipCallback callback)
{
    std::shared_ptr<WebRequest> request = WebRequest::GetAudioClip(address, DownloadOptions(StallTimeout, DownloadTimeout));
    while (!request->IsDone()) {
        if (progress) progress(request->GetDownloadProgress());
        co_await NextFrame();
    }
    // A file that does not decode is a failure too, so it never reaches the cache.
    if (!request->IsSuccess()) {
        Log::Warning("StreamingAssetLoader: cannot load audio ", WebAddress::Redacted(address), ": ", request->GetError());
        callback(nullptr);
        co_return;
    }
    // The clip is good even if the cache cannot keep it: the song plays, and downloads again next time.
    if (IsNetworkAddress(address) && !StoreInCache(address, request->GetData()))
        Log::Warning("StreamingAssetLoader: cannot cache ", WebAddress::Redacted(address));
    callback(request->GetAudioClip());
}

Routine StreamingAssetLoader::TextRoutine(std::string address, TextCallback callback)
{
    // Text has a shorter overall limit than a song: with the default settings the 10 seconds in
    // total run out before the 30 second stall limit can.
    WebRequest::Options options = DownloadOptions(StallTimeout, TextTimeout);
    std::shared_ptr<WebRequest> request = WebRequest::Get(address, options);
    // Capturing the local by reference works because it lives in the coroutine's frame, which
    // lasts through the wait.
    co_await WaitUntil([&request] { return request->IsDone(); });
    if (!request->IsSuccess()) {
        Log::Warning("StreamingAssetLoader: cannot load text ", WebAddress::Redacted(address), ": ", request->GetError());
        callback(std::nullopt);
        co_return;
    }
    // An empty text file is a valid answer here, distinct from nullopt; ContentRoutine treats
    // empty data as a failure.
    callback(request->GetText());
}

Routine StreamingAssetLoader::InternetRoutine(CheckCallback callback)
{
    WebRequest::Options options;
    options.timeoutSeconds = InternetCheckTimeout;
    // HEAD asks for the headers only, so the check transfers no page body. A failure of whatever
    // kind answers false, without a log line.
    std::shared_ptr<WebRequest> request = WebRequest::Head(InternetCheckAddress, options);
    co_await WaitUntil([&request] { return request->IsDone(); });
    callback(request->IsSuccess());
}

Routine StreamingAssetLoader::AnswerNextFrame(std::function<void()> answer)
{
    // Waiting before the answer is what keeps a refusal from reaching the caller inside its own
    // load call.
    co_await NextFrame();
    answer();
}
