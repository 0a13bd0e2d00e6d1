// StreamingAssetLoader — fetches a song's audio, its note content and plain text from the packaged assets
// folder, the download cache in the persistent data folder, or the network, and checks connectivity. Every
// request is a routine that polls its web request once per frame and answers its callback exactly once, on
// the main thread: a value, or absent (and one log line) on failure.
//
// Sources: an http:// or https:// address is the network (or the cache); a "file:///" address is a file on the
// device, passed through as it is (imported songs); anything else is a name inside the packaged folder, and one
// that could reach outside it (a ".." segment, an absolute path, another scheme) is refused.
//
// Cache: a downloaded network file is stored under the file-name part of its address once it loaded
// cleanly. A name that could reach outside the cache folder ("..", separators, empty) is fetched but never
// cached, and writes go to a temporary file renamed into place, so a crash never leaves half a song there.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "game/content/Difficulty.h"
#include "game/content/NoteData.h"
#include "game/core/Singleton.h"

class StreamingAssetLoader : public Singleton<StreamingAssetLoader> {
public:
    using ProgressCallback = std::function<void(float)>;
    using NotesCallback = std::function<void(std::optional<std::vector<NoteData>>)>;
    using ClipCallback = std::function<void(AudioClipPtr)>;
    using TextCallback = std::function<void(std::optional<std::string>)>;
    using CheckCallback = std::function<void(bool)>;

    // Settings (scene fields).
    std::string InternetCheckAddress = "https://www.google.com";   // any always-reachable address
    float InternetCheckTimeout = 5.0f;                              // seconds
    float TextTimeout = 10.0f;                                      // seconds, LoadString
    float StallTimeout = 30.0f;     // seconds without a byte before a download gives up
    float DownloadTimeout = 300.0f; // seconds for a whole song download, however steadily its bytes come

    StreamingAssetLoader();

    void LoadNolvariContentFile(const std::string& fileName, const std::string& path, Difficulty difficulty,
                                ProgressCallback progress, NotesCallback callback);
    void LoadAudioClip(const std::string& fileName, const std::string& path, ProgressCallback progress, ClipCallback callback);
    void LoadString(const std::string& fileName, const std::string& path, TextCallback callback);
    void CheckInternet(CheckCallback callback);

    // The address to fetch for `url` (a file name or an address) in the packaged folder `path`; empty, with a
    // log line, when `url` names no place a song may come from.
    std::string GetPath(const std::string& path, const std::string& url);
    bool IsUseCache() const { return mIsUseCache; }

    // The cache file name of a network address (the text after its last '/'), or absent when that text is
    // not a plain file name.
    static std::optional<std::string> GetCacheFileName(std::string_view url);
    static std::string GetCachePath(const std::string& fileName);

    static bool IsNetworkAddress(std::string_view url);      // http:// or https://
    static bool IsDeviceAddress(std::string_view url);       // file:///
    // A name that stays inside the packaged folder: relative, no ".." segment, no backslash or control
    // character, and no scheme in front ("name:" counts as one, as it does for a browser).
    static bool IsPackagedName(std::string_view url);
    // Where a catalogue song's Path may point: a packaged name or a network address. A device address is for
    // the player's imported songs only.
    static bool IsCataloguePath(std::string_view url) { return IsPackagedName(url) || IsNetworkAddress(url); }

private:
    Routine ContentRoutine(std::string address, Difficulty difficulty, ProgressCallback progress, NotesCallback callback);
    Routine AudioRoutine(std::string address, ProgressCallback progress, ClipCallback callback);
    Routine TextRoutine(std::string address, TextCallback callback);
    Routine InternetRoutine(CheckCallback callback);
    Routine AnswerNextFrame(std::function<void()> answer);   // a refused request fails as a download would

    bool mIsUseCache = true;        // read once, when the loader is made
};
