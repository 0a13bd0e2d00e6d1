// DeviceStorage — where a desktop keeps the player's music: the folders named in TUMBLEROO_MUSIC_ROOT
// (separated by ':'), the music folder of the desktop's user folders (XDG_MUSIC_DIR in user-dirs.dirs), the home
// folder, and the removable media the desktop mounted (/media/<user>/*, /run/media/<user>/*; not /mnt, where an
// administrator's mounts live). A phone's storage folders are the file browser's own list; these are added to it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class DeviceStorage {
public:
    static constexpr const char* EXTRA_ROOTS = "TUMBLEROO_MUSIC_ROOT";

    // The existing folders of the list above, in that order, each once.
    static std::vector<std::string> GetDesktopRoots();
    // The music folder that user-dirs.dirs text names, with $HOME replaced by `home`; empty when it names none.
    static std::string ParseMusicDir(std::string_view userDirs, const std::string& home);
};
