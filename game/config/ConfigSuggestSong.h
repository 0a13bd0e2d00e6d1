// ConfigSuggestSong — where the result screen's suggested songs come from.
#pragma once
#include <string>

struct ConfigSuggestSong {
    std::string Order = "video_new,video,diamond_new,diamond,uncomplete";  // comma-separated song groups, in order

    bool operator==(const ConfigSuggestSong&) const = default;
};
