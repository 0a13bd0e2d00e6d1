/*
 * Turns a resource name into the path of a .json file in the assets folder and reads that file
 * whole. Load checks the name before it builds the path, so a refused name never reaches the disk.
 */
#include "game/data/TextResource.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace {

// Refuses separators and dot names, which could lead to another folder, and a zero byte, which
// could cut the path short.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace

std::string TextResource::PathOf(std::string_view name)
{
    return Paths::Join(Paths::AssetsFolder(), std::string(name) + ".json");
}

std::optional<std::string> TextResource::Load(std::string_view name)
{
    if (!IsPlainName(name)) {
        Log::Error("TextResource: refusing the resource name \"", name, "\"");
        return std::nullopt;
    }
    const std::string path = PathOf(name);
    std::optional<std::string> text = Files::ReadText(path);
    if (!text) Log::Warning("TextResource: cannot read ", path);
    return text;
}
