#include "game/data/SongInfo.h"

#include <utility>
#include "engine/JsonValue.h"
#include "engine/Log.h"

namespace {

// The overrides a song may carry, each held to the range of the tuning value it stands in for; 0 is in every
// range and means "no override".
struct TuningRanges {
    ValueRange<float> flyTimeDecreaseRate = RemoteConfigData::FloatRange("Difficult.BallFlyTimeDecreaseRate");
    ValueRange<float> alignmentDuration = RemoteConfigData::FloatRange("Difficult.BallAlignmentDuration");
    ValueRange<float> flyTimeMin = RemoteConfigData::FloatRange("Difficult.BallFlyTimeMin");
    ValueRange<float> flyTimeMax = RemoteConfigData::FloatRange("Difficult.BallFlyTimeMax");
    ValueRange<float> basketScale = RemoteConfigData::FloatRange("Difficult.BasketScale");
    ValueRange<int32_t> obstacleMax = RemoteConfigData::IntRange("Obstacle.Max");
    ValueRange<float> throwDuration = RemoteConfigData::FloatRange("Obstacle.ThrowDuration");
};

const TuningRanges& Ranges()
{
    static const TuningRanges ranges;
    return ranges;
}

// The one place that names each member; reading and writing both walk it.
template <typename S, typename V> void VisitFields(S& s, V&& v)
{
    const TuningRanges& r = Ranges();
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
    v("BallFlyTimeDecreaseRate", s.BallFlyTimeDecreaseRate, r.flyTimeDecreaseRate);
    v("BallAlignmentDuration", s.BallAlignmentDuration, r.alignmentDuration);
    v("BallFlyTimeMin", s.BallFlyTimeMin, r.flyTimeMin);
    v("BallFlyTimeMax", s.BallFlyTimeMax, r.flyTimeMax);
    v("BasketScale", s.BasketScale, r.basketScale);
    v("ObstacleMax", s.ObstacleMax, r.obstacleMax);
    v("ObstacleThrowDuration", s.ObstacleThrowDuration, r.throwDuration);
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
