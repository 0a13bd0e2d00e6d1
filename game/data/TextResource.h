// TextResource — the packaged text resources, loaded by name: "Songs" is Songs.json in the assets folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class TextResource {
public:
    // The file's text, or nothing with one log line saying why. Names are the game's own constants; one that
    // could leave the assets folder is refused.
    static std::optional<std::string> Load(std::string_view name);
    static std::string PathOf(std::string_view name);
};
