/*
 * Converts the song catalogue between JSON text and a list of shared records. Reading checks the
 * root step by step and gives up at the first mismatch with one reason; otherwise it passes each
 * array element to SongInfo::FromJsonValue and keeps those that yield a record. Writing sends the
 * records through the matching SongInfo writer.
 */
#include "game/data/SongData.h"

#include "engine/JsonValue.h"
#include "engine/Log.h"

std::optional<SongData> SongData::FromJson(std::string_view text, std::string_view context, std::string* why)
{
    auto refuse = [context, why](std::string reason) -> std::optional<SongData> {
        // Logged before the next line moves the text into `why`.
        Log::Warning(context, ": ", reason);
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::string error;
    const std::optional<JsonValue::Json> root = JsonValue::Parse(text, error);
    if (!root) return refuse("the song list " + error);
    if (!root->is_object()) return refuse("the song list should be an object, not " + JsonValue::Describe(*root));
    const auto list = root->find("List");
    if (list == root->end() || !list->is_array())
        return refuse(std::string("the song list has no \"List\" array") +
                      (list == root->end() ? std::string() : ", only " + JsonValue::Describe(*list)));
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
    // A null entry is left out, so the array can be shorter than the list.
    for (const SongInfoPtr& song : data.List)
        if (song) list.push_back(SongInfo::ToJsonValue(*song));
    JsonValue::Json root = JsonValue::Json::object();
    root["List"] = std::move(list);
    return JsonValue::Dump(root);
}
