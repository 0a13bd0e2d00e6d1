/*
 * Resolves the two folders when first asked and caches them in static strings, where an empty
 * string means not chosen yet. The application name is read only while a default is being built,
 * so a name set after a folder was cached does not change it.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the caller moves on to its next choice.
    return value && *value ? value : nullptr;
}

} // namespace

std::string Paths::ExecutableFolder()
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
}

const std::string& Paths::AssetsFolder()
{
    if (sAssets.empty()) {
        if (const char* env = Env("TUMBLEROO_ASSETS_DIR")) {
            sAssets = env;
        } else {
            const fs::path exe = ExecutableFolder();
            const fs::path candidates[] = {exe / "resources", exe / ".." / "share" / sAppName / "resources"};
            // Stands when neither candidate is a directory, so the result is still a usable path.
            sAssets = candidates[0].string();
            for (const fs::path& candidate : candidates) {
                std::error_code error;
                // Folds the "..": /opt/bin/../share/tumbleroo/resources becomes
                // /opt/share/tumbleroo/resources.
                if (fs::is_directory(candidate, error)) { sAssets = fs::weakly_canonical(candidate, error).string(); break; }
            }
        }
    }
    return sAssets;
}

const std::string& Paths::PersistentDataFolder()
{
    if (sData.empty()) {
        if (const char* env = Env("TUMBLEROO_DATA_DIR")) sData = env;
        else if (const char* xdg = Env("XDG_DATA_HOME")) sData = (fs::path(xdg) / sAppName).string();
        else if (const char* home = Env("HOME")) sData = (fs::path(home) / ".local" / "share" / sAppName).string();
        else sData = (fs::temp_directory_path() / sAppName).string();
    }
    std::error_code error;
    // Runs on each call, so a folder set by the program is created too.
    fs::create_directories(sData, error);
    if (error) Log::Warning("Paths: cannot create the data folder ", sData, ": ", error.message());
    return sData;
}

std::string Paths::Join(const std::string& folder, const std::string& name)
{
    return (fs::path(folder) / name).string();
}
