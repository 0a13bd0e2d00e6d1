/*
 * Gathers candidate music folders from the environment, the desktop's user-dirs file and the
 * mounted media, then filters them in one pass at the end. The gathering steps may therefore add
 * empty, missing or repeated paths; their order becomes the order of the result. Folder checks go
 * through error codes, so a folder that cannot be examined is left out instead of raising an
 * exception.
 */
#include "platform/storage/DeviceStorage.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include "engine/Files.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

void AddSubfolders(std::vector<std::string>& roots, const std::string& parent)
{
    std::error_code error;
    if (!fs::is_directory(parent, error)) return;
    std::vector<std::string> found;
    // A failed step ends the walk but keeps what was found before it.
    for (fs::directory_iterator it(parent, fs::directory_options::skip_permission_denied, error), end; !error && it != end;
         it.increment(error)) {
        // A code of its own: one entry that cannot be examined is skipped without ending the loop.
        std::error_code kind;
        if (it->is_directory(kind)) found.push_back(it->path().string());
    }
    // Directory iteration has no defined order; sorting gives the same roots on every run.
    std::sort(found.begin(), found.end());
    roots.insert(roots.end(), found.begin(), found.end());
}

} // namespace

// The first line that starts with the key decides, even when its value is malformed. With home
// "/home/me", the line XDG_MUSIC_DIR="$HOME/Music" gives "/home/me/Music".
std::string DeviceStorage::ParseMusicDir(std::string_view userDirs, const std::string& home)
{
    constexpr std::string_view KEY = "XDG_MUSIC_DIR=";
    size_t start = 0;
    while (start < userDirs.size()) {
        size_t end = userDirs.find('\n', start);
        if (end == std::string_view::npos) end = userDirs.size();
        std::string_view line = userDirs.substr(start, end - start);
        // Moved on before the line is examined, or the continue below would read the same line for
        // ever.
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.substr(0, KEY.size()) != KEY) continue;
        line.remove_prefix(KEY.size());
        if (line.size() < 2 || line.front() != '"') return {};
        const size_t close = line.find('"', 1);
        if (close == std::string_view::npos) return {};
        std::string value(line.substr(1, close - 1));
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The file's own rule: a path is absolute or relative to $HOME; "$HOME/" alone means "no music folder".
        else if (!value.empty() && value.front() != '/') value = home + "/" + value;
        if (value == home || value == home + "/") return {};
        return value;
    }
    return {};
}

std::vector<std::string> DeviceStorage::GetDesktopRoots()
{
    std::vector<std::string> roots;
    const std::string extra = Env(EXTRA_ROOTS);
    // An empty piece adds nothing, so "/a::/b" gives /a and /b. With start at the very end the
    // body runs once more, adds nothing and leaves.
    for (size_t start = 0; start <= extra.size();) {
        size_t end = extra.find(':', start);
        if (end == std::string::npos) end = extra.size();
        if (end > start) roots.push_back(extra.substr(start, end - start));
        start = end + 1;
    }
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty() && !home.empty())
        if (std::optional<std::string> text = Files::ReadText(config + "/user-dirs.dirs"))
            roots.push_back(ParseMusicDir(*text, home));
    roots.push_back(home);
    const std::string user = Env("USER");
    if (!user.empty()) {
        AddSubfolders(roots, "/media/" + user);
        AddSubfolders(roots, "/run/media/" + user);
    }

    std::vector<std::string> existing;
    // Trailing slashes go first, so "/music/" and "/music" count as one folder; the size test
    // keeps "/" itself. The comparison is by text, so two different paths to one folder both stay.
    for (std::string& root : roots) {
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        if (IsFolder(root) && std::find(existing.begin(), existing.end(), root) == existing.end())
            existing.push_back(root);
    }
    return existing;
}
