#include "game/config/RemoteConfigData.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/JsonValue.h"
#include "engine/Log.h"

namespace {

// Ordered, so the text lists groups and fields in declaration order and reads like the records.
using Json = nlohmann::ordered_json;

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

// [SECTION] Writing

// A float widened as it stands would print as 0.05000000074505806; the shortest text that reads back as the same
// float prints as 0.05 and still round-trips exactly.
double ShortestDouble(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
    return widened;
}

Json ToJsonValue(float value) { return ShortestDouble(value); }
Json ToJsonValue(int32_t value) { return value; }
Json ToJsonValue(bool value) { return value; }
Json ToJsonValue(const std::string& value) { return value; }
Json ToJsonValue(const std::vector<int32_t>& value) { return value; }

// [SECTION] Reading: each reader changes its target only when the member has the right type.

bool ReadValue(const Json& j, float& out) { return JsonValue::Read(j, out); }
bool ReadValue(const Json& j, int32_t& out) { return JsonValue::Read(j, out); }
bool ReadValue(const Json& j, bool& out) { return JsonValue::Read(j, out); }

bool ReadValue(const Json& j, std::string& out)
{
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool ReadValue(const Json& j, std::vector<int32_t>& out)
{
    if (!j.is_array()) return false;
    std::vector<int32_t> values(j.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!ReadValue(j[i], values[i])) return false;    // one bad entry keeps the whole default list
    out = std::move(values);
    return true;
}

const char* Expected(float) { return "a number within float range"; }
const char* Expected(int32_t) { return "a 32-bit integer"; }
const char* Expected(bool) { return "true or false"; }
const char* Expected(const std::string&) { return "a string"; }
const char* Expected(const std::vector<int32_t>&) { return "an array of 32-bit integers"; }

// The member's type and, cut short, its text: enough to find it in the remote console.
std::string Describe(const Json& j)
{
    if (j.is_null()) return "null";
    constexpr std::size_t MAX_TEXT = 60;
    std::string text = j.dump();
    if (text.size() > MAX_TEXT) text = text.substr(0, MAX_TEXT - 3) + "...";
    return std::string(j.type_name()) + " " + text;
}

} // namespace

std::string RemoteConfigData::ToJson(const RemoteConfigData& data)
{
    Json root = Json::object();
    VisitGroups(data, [&root](const char* groupName, const auto& group) {
        Json members = Json::object();
        VisitFields(group, [&members](const char* name, const auto& value) { members[name] = ToJsonValue(value); });
        root[groupName] = std::move(members);
    });
    return root.dump();
}

std::optional<RemoteConfigData> RemoteConfigData::FromJson(std::string_view text)
{
    try {
        const Json root = Json::parse(text.begin(), text.end());
        if (!root.is_object()) {
            Log::Warning("RemoteConfigData: the config text is a JSON ", root.type_name(), ", not an object");
            return std::nullopt;
        }
        RemoteConfigData data;
        VisitGroups(data, [&root](const char* groupName, auto& group) {
            const auto found = root.find(groupName);
            if (found == root.end()) return;
            if (!found->is_object()) {
                Log::Warning("RemoteConfigData: ", groupName, " should be an object, not ", Describe(*found),
                             "; keeping its defaults");
                return;
            }
            const Json& members = *found;
            VisitFields(group, [&members, groupName](const char* name, auto& value) {
                const auto member = members.find(name);
                if (member == members.end()) return;
                if (!ReadValue(*member, value))
                    Log::Warning("RemoteConfigData: ", groupName, ".", name, " should be ", Expected(value),
                                 ", not ", Describe(*member), "; keeping its default");
            });
        });
        return data;
    } catch (const nlohmann::json::exception& e) {
        Log::Warning("RemoteConfigData: cannot read the config text: ", e.what());
        return std::nullopt;
    }
}
