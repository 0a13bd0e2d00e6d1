/*
 * Lists the subfolders and songs of one directory, and walks a tree for songs that are not
 * imported yet. Search recurses through GetDirectoryInfo and collects through GetFiles, while its
 * SearchState carries the cancel flag, the folders visited, the names taken and the progress
 * counters from call to call. Directory errors come back as error codes, so a folder that can't be
 * read gives an empty or shorter list. Results arrive in walk order; SortByFileName puts them in
 * name order.
 */
#include "game/import/FileListing.h"
#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Lower(std::string text)
{
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// A state without a flag can't be cancelled. Relaxed order is enough because the flag only says
// stop and publishes no other data.
bool Cancelled(const FileListing::SearchState& state) { return state.cancel && state.cancel->load(std::memory_order_relaxed); }

} // namespace

std::string FileListing::FileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileListing::Stem(const std::string& path)
{
    std::string name = FileName(path);
    const size_t dot = name.find_last_of('.');
    // A dot in first place is not taken as the start of an extension: ".abc" stays whole, while
    // "a.b.c" becomes "a.b".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::vector<std::string> FileListing::GetDirectoryInfo(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> found;     // name, full path
    std::error_code error;
    fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, error);
    // A failed open or step sets the error and ends the loop, keeping the folders found so far.
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // Kept apart from the loop's error, so one entry that can't be examined is skipped without
        // ending the listing.
        std::error_code kind;
        if (!it->is_directory(kind)) continue;              // follows links; a broken one is no folder
        found.emplace_back(name, it->path().string());
    }
    // Pairs compare by name first, byte by byte, so "Zoo" comes before "alpha".
    std::sort(found.begin(), found.end());
    std::vector<std::string> folders;
    folders.reserve(found.size());
    for (auto& [name, full] : found) folders.push_back(std::move(full));
    return folders;
}

std::vector<std::string> FileListing::GetFiles(const std::string& path)
{
    std::vector<std::string> files;
    std::error_code error;
    fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, error);
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || !EndsWith(name, SONG_EXTENSION)) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const uintmax_t size = it->file_size(kind);
        // The error has to be tested as well as the size: on failure file_size returns the largest
        // value, which would pass the minimum. A file of exactly MIN_FILE_BYTES is left out.
        if (kind || size <= MIN_FILE_BYTES) continue;
        files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool FileListing::IsAdded(const std::string& path, const std::vector<std::string>& imported)
{
    const std::string stem = Stem(path);
    return std::any_of(imported.begin(), imported.end(),
                       [&](const std::string& song) { return song.find(stem) != std::string::npos; });
}

// Goes depth first and takes subfolders before the folder's own songs, so of two files with the
// same name the one met first, often the deeper, is kept. Cancelling leaves the results gathered
// so far in place.
void FileListing::Search(std::vector<std::string>& results, const std::string& path, int depth, SearchState& state)
{
    if (Cancelled(state)) return;
    std::error_code error;
    // The canonical path resolves links, so a link back to a parent folder can't loop and a folder
    // reachable by two routes is searched once.
    const std::string real = fs::canonical(path, error).string();
    if (error || !state.visited.insert(real).second) return;      // gone, or met before through a link
    if (state.progress) state.progress->folders.fetch_add(1, std::memory_order_relaxed);
    // A folder at exactly MAX_SEARCH_DEPTH still opens its subfolders; those, one level deeper,
    // give their songs but are not descended into.
    if (depth <= MAX_SEARCH_DEPTH)
        for (const std::string& folder : GetDirectoryInfo(path)) {
            if (Cancelled(state)) return;
            // Skips the folder in whatever case it is spelled and at each level below the start;
            // the starting path itself is not tested.
            if (Lower(FileName(folder)) != "android") Search(results, folder, depth + 1, state);
        }
    static const std::vector<std::string> NONE;
    for (std::string& file : GetFiles(path)) {
        std::string name = FileName(file);
        if (state.names.count(name) || IsAdded(file, state.imported ? *state.imported : NONE)) continue;
        state.names.insert(std::move(name));
        results.push_back(std::move(file));
        if (state.progress) state.progress->files.fetch_add(1, std::memory_order_relaxed);
    }
}

void FileListing::SortByFileName(std::vector<std::string>& results)
{
    // Stable, so paths with equal file names keep their earlier order.
    std::stable_sort(results.begin(), results.end(),
                     [](const std::string& a, const std::string& b) { return FileName(a) < FileName(b); });
}
