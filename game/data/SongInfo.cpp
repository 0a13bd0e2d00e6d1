#include "game/data/SongInfo.h"

#include <utility>
#include "engine/Log.h"
#include "game/data/RecordJson.h"

namespace {

// The one place that names each member; reading and writing both walk it.
template <typename S, typename V> void VisitFields(S& s, V&& v)
{
    v("ID", s.ID);
    v("Name", s.Name);
    v("Path", s.Path);
    v("Difficulty", s.Difficulty);
    v("Locked", s.Locked);
    v("Score", s.Score);
    v("Star", s.Star);
    v("Percent", s.Percent);
    v("Diamond", s.Diamond);
    v("Completed", s.Completed);
    v("Tag", s.Tag);
    v("Category", s.Category);
    v("Background", s.Background);
    v("MaxDuration", s.MaxDuration);
    v("BallFlyTimeDecreaseRate", s.BallFlyTimeDecreaseRate);
    v("BallAlignmentDuration", s.BallAlignmentDuration);
    v("BallFlyTimeMin", s.BallFlyTimeMin);
    v("BallFlyTimeMax", s.BallFlyTimeMax);
    v("BasketScale", s.BasketScale);
    v("ObstacleMax", s.ObstacleMax);
    v("ObstacleThrowDuration", s.ObstacleThrowDuration);
}

} // namespace

SongInfoPtr SongInfo::FromJsonValue(const nlohmann::ordered_json& value, std::string_view context, bool& clean)
{
    if (!value.is_object()) {
        Log::Warning(context, ": a song should be an object, not ", RecordJson::Describe(value), "; skipping it");
        clean = false;
        return nullptr;
    }
    auto song = std::make_shared<SongInfo>();
    VisitFields(*song, [&](const char* name, auto& field) {
        if (!RecordJson::ReadMember(value, name, field, context)) clean = false;
    });
    return song;
}

nlohmann::ordered_json SongInfo::ToJsonValue(const SongInfo& song)
{
    RecordJson::Json object = RecordJson::Json::object();
    VisitFields(song, [&](const char* name, const auto& field) { object[name] = RecordJson::Value(field); });
    return object;
}
