// Paths — the packaged (read-only) assets folder and the persistent data folder.
//
// Each is chosen, first match wins, from: a folder set by the program (the game sets those of its command line), the
// environment (TUMBLEROO_ASSETS_DIR, TUMBLEROO_DATA_DIR), then the default: the "resources" folder beside the
// executable or the installed share/<app>/resources, and $XDG_DATA_HOME/<app> (~/.local/share/<app>).
#pragma once
#include <string>

class Paths {
public:
    static void SetApplicationName(std::string name) { sAppName = std::move(name); }

    static const std::string& AssetsFolder();
    static const std::string& PersistentDataFolder();     // created on first use
    // An empty folder falls back to the environment and the default again.
    static void SetAssetsFolder(std::string folder) { sAssets = std::move(folder); }
    static void SetPersistentDataFolder(std::string folder) { sData = std::move(folder); }

    static std::string ExecutableFolder();
    static std::string Join(const std::string& folder, const std::string& name);

private:
    static inline std::string sAppName = "tumbleroo";
    static inline std::string sAssets;
    static inline std::string sData;
};
