#include "game/data/SongInfo.h"

#include <utility>
#include "engine/JsonValue.h"
#include "engine/Log.h"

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

SongInfoPtr SongInfo::FromJsonValue(const JsonValue::Json& value, std::string_view context, bool& clean)
{
    if (!value.is_object()) {
        Log::Warning(context, ": a song should be an object, not ", JsonValue::Describe(value), "; skipping it");
        clean = false;
        return nullptr;
    }
    // A song's log lines name it by its ID, when it has one.
    std::string id;
    if (const auto found = value.find("ID"); found != value.end()) JsonValue::Read(*found, id);
    auto song = std::make_shared<SongInfo>();
    JsonValue::MemberReader members(value, context, id);
    VisitFields(*song, members);
    if (!members.IsClean()) clean = false;
    return song;
}

JsonValue::Json SongInfo::ToJsonValue(const SongInfo& song)
{
    JsonValue::MemberWriter members;
    VisitFields(song, members);
    return members.Take();
}
