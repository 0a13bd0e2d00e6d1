// Paths — the packaged (read-only) assets folder and the persistent data folder.
//
// Each is chosen, first match wins, from: the command line (--assets-dir DIR, --data-dir DIR), the environment
// (TUMBLEROO_ASSETS_DIR, TUMBLEROO_DATA_DIR), then the default: the "resources" folder beside the executable or
// the installed share/<app>/resources, and $XDG_DATA_HOME/<app> (~/.local/share/<app>).
#pragma once
#include <string>

class Paths {
public:
    // Reads the two options from argv (and leaves argv as it is).
    static void Configure(int argc, char** argv);
    static void SetApplicationName(std::string name) { sAppName = std::move(name); }

    static const std::string& AssetsFolder();
    static const std::string& PersistentDataFolder();     // created on first use
    static void SetAssetsFolder(std::string folder) { sAssets = std::move(folder); }
    static void SetPersistentDataFolder(std::string folder) { sData = std::move(folder); }

    static std::string ExecutableFolder();
    static std::string Join(const std::string& folder, const std::string& name);

private:
    static inline std::string sAppName = "tumbleroo";
    static inline std::string sAssets;
    static inline std::string sData;
};
