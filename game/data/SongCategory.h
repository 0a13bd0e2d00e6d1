// SongCategory — the two song-list tab names. A song's Category is a comma-separated list of them, tested by
// "contains"; an imported song carries "all,my songs".
#pragma once
#include <string_view>

struct SongCategory {
    static constexpr std::string_view All = "all";
    static constexpr std::string_view MySongs = "my songs";

    static bool IsMySong(std::string_view category) { return category.find(MySongs) != std::string_view::npos; }
};
