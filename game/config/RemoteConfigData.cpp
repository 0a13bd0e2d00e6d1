#include "game/config/RemoteConfigData.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include "engine/JsonValue.h"
#include "engine/Log.h"

namespace {

using JsonValue::Json;

// [SECTION] Field tables: the one place that names each member; writing and reading both walk them.

template <typename T, typename U>
concept GroupOf = std::same_as<std::remove_const_t<T>, U>;

template <GroupOf<ConfigAds> G, typename V> void VisitFields(G& g, V&& v)
{
    v("DelayBeforeFirstFS", g.DelayBeforeFirstFS);
    v("DelayBetweenFS", g.DelayBetweenFS);
    v("MaxGamesBetweenFS", g.MaxGamesBetweenFS);
    v("DelayBetweenRVAndFS", g.DelayBetweenRVAndFS);
    v("MaxFailBetweenFS", g.MaxFailBetweenFS);
    v("FreeFSWhenUnlockBall", g.FreeFSWhenUnlockBall);
}

template <GroupOf<ConfigDiamond> G, typename V> void VisitFields(G& g, V&& v)
{
    v("VideoEarning", g.VideoEarning);
    v("Multiply", g.Multiply);
    v("LevelEarningMin", g.LevelEarningMin);
    v("LevelEarningMax", g.LevelEarningMax);
}

template <GroupOf<ConfigGift> G, typename V> void VisitFields(G& g, V&& v)
{
    v("ProgressCount", g.ProgressCount);
}

template <GroupOf<ConfigLife> G, typename V> void VisitFields(G& g, V&& v)
{
    v("Max", g.Max);
    v("ComboBonus", g.ComboBonus);
    v("DelayBonus", g.DelayBonus);
}

template <GroupOf<ConfigSuggestSong> G, typename V> void VisitFields(G& g, V&& v)
{
    v("Order", g.Order);
}

template <GroupOf<ConfigDifficult> G, typename V> void VisitFields(G& g, V&& v)
{
    v("BallFlyTimeDecreaseRate", g.BallFlyTimeDecreaseRate);
    v("BallAlignmentDuration", g.BallAlignmentDuration);
    v("BallFlyTimeMin", g.BallFlyTimeMin);
    v("BallFlyTimeMax", g.BallFlyTimeMax);
    v("BasketScale", g.BasketScale);
    v("DiamondFlyTime", g.DiamondFlyTime);
    v("SkipThrowBallDuration", g.SkipThrowBallDuration);
    v("EndlessMode", g.EndlessMode);
    v("EndlessBallFlyTimeDecreaseRate", g.EndlessBallFlyTimeDecreaseRate);
    v("EndlessAudioPitchIncreaseRate", g.EndlessAudioPitchIncreaseRate);
}

template <GroupOf<ConfigObstacle> G, typename V> void VisitFields(G& g, V&& v)
{
    v("Max", g.Max);
    v("ThrowDuration", g.ThrowDuration);
    v("SkipPercent", g.SkipPercent);
    v("SkipNote", g.SkipNote);
    v("PercentDurationOffset", g.PercentDurationOffset);
    v("OffsetXMin", g.OffsetXMin);
    v("OffsetXMax", g.OffsetXMax);
}

template <GroupOf<ConfigChallenge> G, typename V> void VisitFields(G& g, V&& v)
{
    v("BallAlignmentDuration", g.BallAlignmentDuration);
    v("BallFlyTimeMin", g.BallFlyTimeMin);
    v("BallFlyTimeMax", g.BallFlyTimeMax);
    v("DiamondFlyTime", g.DiamondFlyTime);
    v("BasketScale", g.BasketScale);
    v("BombMax", g.BombMax);
    v("DiamondBonusMax", g.DiamondBonusMax);
    v("TimeCountDown", g.TimeCountDown);
}

template <GroupOf<ConfigLuckyEvent> G, typename V> void VisitFields(G& g, V&& v)
{
    v("ImportSongCount", g.ImportSongCount);
    v("StartSongCount", g.StartSongCount);
    v("DiamondPercent", g.DiamondPercent);
}

template <GroupOf<GeneralConfig> G, typename V> void VisitFields(G& g, V&& v)
{
    v("UsePauseButton", g.UsePauseButton);
    v("UsePauseBackKey", g.UsePauseBackKey);
    v("UseAutoSearch", g.UseAutoSearch);
    v("UseImportSongFreeTrial", g.UseImportSongFreeTrial);
}

template <GroupOf<RemoteConfigData> D, typename V> void VisitGroups(D& d, V&& v)
{
    v("Ads", d.Ads);
    v("Diamond", d.Diamond);
    v("Gift", d.Gift);
    v("Life", d.Life);
    v("SuggestSong", d.SuggestSong);
    v("Difficult", d.Difficult);
    v("Obstacle", d.Obstacle);
    v("Challenge", d.Challenge);
    v("LuckyEvent", d.LuckyEvent);
    v("General", d.General);
}

} // namespace

std::string RemoteConfigData::ToJson(const RemoteConfigData& data)
{
    Json root = Json::object();
    VisitGroups(data, [&root](const char* groupName, const auto& group) {
        JsonValue::MemberWriter members;
        VisitFields(group, members);
        root[groupName] = members.Take();
    });
    return JsonValue::Dump(root);
}

std::optional<RemoteConfigData> RemoteConfigData::FromJson(std::string_view text)
{
    std::string error;
    const std::optional<Json> root = JsonValue::Parse(text, error);
    if (!root) {
        Log::Warning("RemoteConfigData: the config text ", error);
        return std::nullopt;
    }
    if (!root->is_object()) {
        Log::Warning("RemoteConfigData: the config text is a JSON ", root->type_name(), ", not an object");
        return std::nullopt;
    }
    RemoteConfigData data;
    VisitGroups(data, [&root](const char* groupName, auto& group) {
        const auto found = root->find(groupName);
        if (found == root->end()) return;
        if (!found->is_object()) {
            Log::Warning("RemoteConfigData: ", groupName, " should be an object, not ", JsonValue::Describe(*found),
                         "; keeping its defaults");
            return;
        }
        JsonValue::MemberReader members(*found, "RemoteConfigData", groupName);
        VisitFields(group, members);
    });
    return data;
}

