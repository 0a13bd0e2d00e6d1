#include "game/assets/StreamingAssetLoader.h"
#include <exception>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/web/WebRequest.h"
#include "game/config/Config.h"
#include "game/content/ContentError.h"
#include "game/content/NoteGeneration.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsNetworkAddress(std::string_view address) { return StartsWith(address, "http"); }

WebRequest::Options DownloadOptions(float stallSeconds)
{
    WebRequest::Options options;
    options.stallSeconds = stallSeconds;
    return options;
}

// Writes a downloaded network file to the cache; false when it should have been stored and could not be.
bool StoreInCache(const std::string& address, const std::vector<uint8_t>& bytes)
{
    std::optional<std::string> name = StreamingAssetLoader::GetCacheFileName(address);
    if (!name) {
        Log::Warning("StreamingAssetLoader: not caching ", address, ": its file name is not a plain name");
        return true;
    }
    return Files::WriteBytes(StreamingAssetLoader::GetCachePath(*name), bytes);
}

}  // namespace

StreamingAssetLoader::StreamingAssetLoader() : mIsUseCache(!Config::IS_TEST_BUILD) {}

// [SECTION] Requests

void StreamingAssetLoader::LoadNolvariContentFile(const std::string& fileName, const std::string& path, Difficulty difficulty,
                                                  ProgressCallback progress, NotesCallback callback)
{
    if (!callback) callback = [](std::optional<std::vector<NoteData>>) {};
    StartRoutine(ContentRoutine(GetPath(path, fileName), difficulty, std::move(progress), std::move(callback)));
}

void StreamingAssetLoader::LoadAudioClip(const std::string& fileName, const std::string& path, ProgressCallback progress,
                                         ClipCallback callback)
{
    if (!callback) callback = [](AudioClipPtr) {};
    StartRoutine(AudioRoutine(GetPath(path, fileName), std::move(progress), std::move(callback)));
}

void StreamingAssetLoader::LoadString(const std::string& fileName, const std::string& path, TextCallback callback)
{
    if (!callback) callback = [](std::optional<std::string>) {};
    StartRoutine(TextRoutine(GetPath(path, fileName), std::move(callback)));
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
            Log::Info("StreamingAssetLoader load file with cache is disabled ", url);
            return url;
        }
        std::optional<std::string> name = GetCacheFileName(url);
        if (name && Files::Exists(GetCachePath(*name))) {
            Log::Info("StreamingAssetLoader load file from cache ", *name);
            return "file:///" + GetCachePath(*name);
        }
        Log::Info("StreamingAssetLoader load file from cloud ", url);
        return url;
    }
    if (StartsWith(url, "file:///")) return url;
    Log::Info("StreamingAssetLoader load file from streaming assets path ", url);
    return Paths::Join(Paths::AssetsFolder() + "/" + path, url);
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
    std::shared_ptr<WebRequest> request = WebRequest::Get(address, DownloadOptions(StallTimeout));
    while (!request->IsDone()) {
        if (progress) progress(request->GetDownloadProgress());
        co_await NextFrame();
    }
    if (!request->IsSuccess()) {
        Log::Warning("StreamingAssetLoader: cannot load ", address, ": ", request->GetError());
        callback(std::nullopt);
        co_return;
    }
    const std::vector<uint8_t>& bytes = request->GetData();
    if (bytes.empty()) {
        Log::Warning("StreamingAssetLoader: ", address, " is empty");
        callback(std::nullopt);
        co_return;
    }

    // Content reaches the cache only after it was decrypted and turned into notes without an error.
    std::optional<std::vector<NoteData>> notes;
    std::string why;
    try {
        std::optional<std::vector<NoteData>> made;
        bool failed = false;
        NoteGeneration::LoadFileContent(
            bytes, difficulty, [&made](std::vector<NoteData> list) { made = std::move(list); },
            [&failed, &why](const std::string& message) {
                failed = true;
                why = message;
            });
        if (made && !failed) {
            if (IsNetworkAddress(address) && !StoreInCache(address, bytes)) why = "the cache write failed";
            else notes = std::move(made);
        } else if (!failed) {
            why = "no notes were delivered";
        }
    } catch (const ContentError& e) {
        why = e.Describe();                      // the reader's cause too, not only its headline
    } catch (const std::bad_alloc&) {
        why = "out of memory: the content needs more than there is";
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "unknown error";
    }
    if (!notes) Log::Warning("StreamingAssetLoader: cannot read content ", address, ": ", why);
    callback(std::move(notes));
}

Routine StreamingAssetLoader::AudioRoutine(std::string address, ProgressCallback progress, ClipCallback callback)
{
    std::shared_ptr<WebRequest> request = WebRequest::GetAudioClip(address, DownloadOptions(StallTimeout));
    while (!request->IsDone()) {
        if (progress) progress(request->GetDownloadProgress());
        co_await NextFrame();
    }
    // A file that does not decode is a failure too, so it never reaches the cache.
    if (!request->IsSuccess()) {
        Log::Warning("StreamingAssetLoader: cannot load audio ", address, ": ", request->GetError());
        callback(nullptr);
        co_return;
    }
    // The clip is good even if the cache cannot keep it: the song plays, and downloads again next time.
    if (IsNetworkAddress(address) && !StoreInCache(address, request->GetData()))
        Log::Warning("StreamingAssetLoader: cannot cache ", address);
    callback(request->GetAudioClip());
}

Routine StreamingAssetLoader::TextRoutine(std::string address, TextCallback callback)
{
    WebRequest::Options options = DownloadOptions(StallTimeout);
    options.timeoutSeconds = TextTimeout;
    std::shared_ptr<WebRequest> request = WebRequest::Get(address, options);
    co_await WaitUntil([&request] { return request->IsDone(); });
    if (!request->IsSuccess()) {
        Log::Warning("StreamingAssetLoader: cannot load text ", address, ": ", request->GetError());
        callback(std::nullopt);
        co_return;
    }
    callback(request->GetText());
}

Routine StreamingAssetLoader::InternetRoutine(CheckCallback callback)
{
    WebRequest::Options options;
    options.timeoutSeconds = InternetCheckTimeout;
    std::shared_ptr<WebRequest> request = WebRequest::Head(InternetCheckAddress, options);
    co_await WaitUntil([&request] { return request->IsDone(); });
    callback(request->IsSuccess());
}
