// SongData — the song catalogue text's root: {"List": [song, …]}.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "game/data/SongInfo.h"

struct SongData {
    SongInfoList List;

    // Nothing, with one log line naming `context`, when the text is not JSON, not an object or has no "List"
    // array; `why`, when given, then receives the reason without the context. A song that is not an object is
    // skipped and logged; a member of the wrong type keeps its default.
    static std::optional<SongData> FromJson(std::string_view text, std::string_view context = "SongData",
                                            std::string* why = nullptr);
    static std::string ToJson(const SongData& data);
};
