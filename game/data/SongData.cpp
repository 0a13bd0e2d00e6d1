#include "game/data/SongData.h"

#include "engine/Log.h"
#include "game/data/RecordJson.h"

std::optional<SongData> SongData::FromJson(std::string_view text, std::string_view context)
{
    RecordJson::Json root;
    std::string error;
    if (!RecordJson::Parse(text, root, error)) {
        Log::Warning(context, ": the song list is not JSON: ", error);
        return std::nullopt;
    }
    if (!root.is_object()) {
        Log::Warning(context, ": the song list should be an object, not ", RecordJson::Describe(root));
        return std::nullopt;
    }
    const auto list = root.find("List");
    if (list == root.end() || !list->is_array()) {
        Log::Warning(context, ": the song list has no \"List\" array",
                     list == root.end() ? std::string() : ", only " + RecordJson::Describe(*list));
        return std::nullopt;
    }
    SongData data;
    data.List.reserve(list->size());
    bool clean = true;
    for (const RecordJson::Json& value : *list)
        if (SongInfoPtr song = SongInfo::FromJsonValue(value, context, clean)) data.List.push_back(std::move(song));
    return data;
}

std::string SongData::ToJson(const SongData& data)
{
    RecordJson::Json list = RecordJson::Json::array();
    for (const SongInfoPtr& song : data.List)
        if (song) list.push_back(SongInfo::ToJsonValue(*song));
    RecordJson::Json root = RecordJson::Json::object();
    root["List"] = std::move(list);
    return RecordJson::Dump(root);
}
