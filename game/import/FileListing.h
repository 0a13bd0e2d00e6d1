// FileListing — what the file browser reads from the device's folders: the subfolders to walk into, the songs a
// folder offers (".mp3" files over 512000 bytes whose name does not start with "."), whether a file is already
// one of the player's songs, and the search that collects songs down a folder tree. Unreadable folders, broken
// links and other errors give no entries; nothing here throws.
#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class FileListing {
public:
    static constexpr uint64_t MIN_FILE_BYTES = 512000;   // smaller files are not offered
    static constexpr int MAX_SEARCH_DEPTH = 9;           // the last depth whose subfolders are visited
    static constexpr const char* SONG_EXTENSION = ".mp3";

    // How far a search has gone, readable from another thread while it runs.
    struct Progress {
        std::atomic<int> folders{0};
        std::atomic<int> files{0};
    };

    // The subfolders of `path` whose name does not start with ".", as full paths ordered by name.
    static std::vector<std::string> GetDirectoryInfo(const std::string& path);
    // The songs of `path` itself (not of its subfolders), as full paths, sorted.
    static std::vector<std::string> GetFiles(const std::string& path);
    // True when the path of one of `imported` (the players' songs' paths) contains the file's name without its
    // extension.
    static bool IsAdded(const std::string& path, const std::vector<std::string>& imported);

    // The file name (after the last separator) and that name without its extension.
    static std::string FileName(const std::string& path);
    static std::string Stem(const std::string& path);

    // Collects into `results` the songs of `path` and of its subfolders (not folders named "android" in any
    // letter case), subfolders first, each file name once (the first found wins), leaving out the imported ones.
    // `depth` 0 is the start folder. A folder reached twice (through a link) is walked once. Stops early, with
    // what it has, once `cancel` is set.
    struct SearchState {
        const std::vector<std::string>* imported = nullptr;
        const std::atomic<bool>* cancel = nullptr;
        Progress* progress = nullptr;
        std::set<std::string> names;          // file names already in the results
        std::set<std::string> visited;        // folders walked, as their real paths
    };
    static void Search(std::vector<std::string>& results, const std::string& path, int depth, SearchState& state);
    // Results in file-name order (plain byte order), as the browser lists them.
    static void SortByFileName(std::vector<std::string>& results);
};
