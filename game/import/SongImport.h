// SongImport — turning a chosen audio file into a song record of the player's own: its identifier (the SHA-1 of
// the path), its name and its "file:///" address, and the checks a path must pass first. The record is whole
// or there is none: a path that cannot be a song answers nothing with one log line saying why.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "game/data/SongInfo.h"

class SongImport {
public:
    static constexpr const char* CATEGORY = "all,my songs";
    static constexpr const char* ADDRESS_PREFIX = "file:///";

    // 40 lower-case hexadecimal digits: the SHA-1 of the path's bytes (UTF-8 as given).
    static std::string PathToID(std::string_view value);
    // The record of the audio file at `path` (absolute, ending in ".mp3", an existing regular file), or nothing.
    static SongInfoPtr MakeSongInfo(const std::string& path);
    // The paths of the player's songs in `songs` (those in the "my songs" category), for the browser's checks.
    static std::vector<std::string> ImportedPaths(const SongInfoList& songs);
    // Removes the song's note cache; true when there is none left.
    static bool DeleteNoteCache(const std::string& songId);
};
