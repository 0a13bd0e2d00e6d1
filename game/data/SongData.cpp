#include "game/data/SongData.h"

#include "engine/JsonValue.h"
#include "engine/Log.h"

std::optional<SongData> SongData::FromJson(std::string_view text, std::string_view context)
{
    std::string error;
    const std::optional<JsonValue::Json> root = JsonValue::Parse(text, error);
    if (!root) {
        Log::Warning(context, ": the song list ", error);
        return std::nullopt;
    }
    if (!root->is_object()) {
        Log::Warning(context, ": the song list should be an object, not ", JsonValue::Describe(*root));
        return std::nullopt;
    }
    const auto list = root->find("List");
    if (list == root->end() || !list->is_array()) {
        Log::Warning(context, ": the song list has no \"List\" array",
                     list == root->end() ? std::string() : ", only " + JsonValue::Describe(*list));
        return std::nullopt;
    }
    SongData data;
    data.List.reserve(list->size());
    bool clean = true;
    for (const JsonValue::Json& value : *list)
        if (SongInfoPtr song = SongInfo::FromJsonValue(value, context, clean)) data.List.push_back(std::move(song));
    return data;
}

std::string SongData::ToJson(const SongData& data)
{
    JsonValue::Json list = JsonValue::Json::array();
    for (const SongInfoPtr& song : data.List)
        if (song) list.push_back(SongInfo::ToJsonValue(*song));
    JsonValue::Json root = JsonValue::Json::object();
    root["List"] = std::move(list);
    return JsonValue::Dump(root);
}
