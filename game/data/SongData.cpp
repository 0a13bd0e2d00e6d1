#include "game/data/SongData.h"

#include "engine/Log.h"
#include "game/data/RecordJson.h"

std::optional<SongData> SongData::FromJson(std::string_view text, std::string_view context, std::string* why)
{
    auto refuse = [context, why](std::string reason) -> std::optional<SongData> {
        Log::Warning(context, ": ", reason);
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    RecordJson::Json root;
    std::string error;
    if (!RecordJson::Parse(text, root, error)) return refuse("the song list is not JSON: " + error);
    if (!root.is_object()) return refuse("the song list should be an object, not " + RecordJson::Describe(root));
    const auto list = root.find("List");
    if (list == root.end() || !list->is_array())
        return refuse(std::string("the song list has no \"List\" array") +
                      (list == root.end() ? std::string() : ", only " + RecordJson::Describe(*list)));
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
