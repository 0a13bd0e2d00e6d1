/*
 * Converts the tuning record to and from JSON text and looks up the range of a single value.
 * VisitGroups hands each group to a visitor under its JSON key, and the VisitFields overload for
 * that group does the same with its fields. What happens at a field depends on the visitor:
 * MemberWriter collects it for ToJson, MemberReader fills it for FromJson, and RangeFinder picks
 * out its range for FloatRange and IntRange. A name in these tables is therefore the key in the
 * text, and changing one means that older texts no longer set that field.
 */
#include "game/config/RemoteConfigData.h"

#include <cassert>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include "engine/JsonValue.h"
#include "engine/Log.h"

namespace {

using JsonValue::Json;

// [SECTION] Field tables: the one place that names each member and its sensible range; writing, reading and the
// range lookups all walk them. A value outside its range gives way to the built-in one, with a warning.

constexpr ValueRange<float> AD_SECONDS{0.0f, 86400.0f};        // ad pacing waits: up to a day
constexpr ValueRange<float> RUN_SECONDS{0.0f, 10.0f};          // times inside a run: flights, lane changes, throws
constexpr ValueRange<float> RATE{0.0f, 1.0f};                  // per-run rates and fractions
constexpr ValueRange<float> SCALE{0.0f, 10.0f};
constexpr ValueRange<float> OFFSET{0.0f, 10.0f};               // world units; the lanes lie 1.3 apart
constexpr ValueRange<int32_t> COUNT{0, 1000};
constexpr ValueRange<int32_t> DIAMONDS{0, 10000};
constexpr ValueRange<int32_t> OBSTACLES{0, 100};
// Bounded above only by the type; what it keeps out is a negative count.
constexpr ValueRange<int32_t> ANY_COUNT{0, std::numeric_limits<int32_t>::max()};

// Matches U with or without const, so one table serves both directions: ToJson and FindRange pass
// a const record, FromJson one that the reader fills. It also keeps the VisitFields overloads
// apart, which would otherwise all accept any group.
template <typename T, typename U>
concept GroupOf = std::same_as<std::remove_const_t<T>, U>;

// The visitor is called with name, member and range, or without the range for switches and free
// text, so every visitor has to accept both forms.
template <GroupOf<ConfigAds> G, typename V> void VisitFields(G& g, V&& v)
{
    v("DelayBeforeFirstFS", g.DelayBeforeFirstFS, AD_SECONDS);
    v("DelayBetweenFS", g.DelayBetweenFS, AD_SECONDS);
    // The range is a float one although the name speaks of a count, so it is found by FloatRange
    // and not by IntRange.
    v("MaxGamesBetweenFS", g.MaxGamesBetweenFS, ValueRange<float>{0.0f, 1000.0f});   // 0: after every run
    v("DelayBetweenRVAndFS", g.DelayBetweenRVAndFS, AD_SECONDS);
    v("MaxFailBetweenFS", g.MaxFailBetweenFS, COUNT);
    v("FreeFSWhenUnlockBall", g.FreeFSWhenUnlockBall);
}

template <GroupOf<ConfigDiamond> G, typename V> void VisitFields(G& g, V&& v)
{
    v("VideoEarning", g.VideoEarning, DIAMONDS);
    v("Multiply", g.Multiply, ValueRange<int32_t>{1, 100});       // below 1 the multiply video would take diamonds
    v("LevelEarningMin", g.LevelEarningMin, DIAMONDS);
    v("LevelEarningMax", g.LevelEarningMax, DIAMONDS);
}

template <GroupOf<ConfigGift> G, typename V> void VisitFields(G& g, V&& v)
{
    v("ProgressCount", g.ProgressCount, ValueRange<int32_t>{1, 100});   // the bar is filled in this many steps
}

template <GroupOf<ConfigLife> G, typename V> void VisitFields(G& g, V&& v)
{
    v("Max", g.Max, ValueRange<int32_t>{1, 10});                  // a run needs a life; the HUD has room for ten
    v("ComboBonus", g.ComboBonus, ANY_COUNT);
    v("DelayBonus", g.DelayBonus, ValueRange<float>{0.0f, 3600.0f});
}

template <GroupOf<ConfigSuggestSong> G, typename V> void VisitFields(G& g, V&& v)
{
    v("Order", g.Order);
}

template <GroupOf<ConfigDifficult> G, typename V> void VisitFields(G& g, V&& v)
{
    v("BallFlyTimeDecreaseRate", g.BallFlyTimeDecreaseRate, RATE);
    v("BallAlignmentDuration", g.BallAlignmentDuration, RUN_SECONDS);
    v("BallFlyTimeMin", g.BallFlyTimeMin, RUN_SECONDS);
    v("BallFlyTimeMax", g.BallFlyTimeMax, RUN_SECONDS);
    v("BasketScale", g.BasketScale, SCALE);
    v("DiamondFlyTime", g.DiamondFlyTime, RUN_SECONDS);
    v("SkipThrowBallDuration", g.SkipThrowBallDuration, RUN_SECONDS);
    v("EndlessMode", g.EndlessMode);
    v("EndlessBallFlyTimeDecreaseRate", g.EndlessBallFlyTimeDecreaseRate, RATE);
    v("EndlessAudioPitchIncreaseRate", g.EndlessAudioPitchIncreaseRate, RATE);
}

template <GroupOf<ConfigObstacle> G, typename V> void VisitFields(G& g, V&& v)
{
    v("Max", g.Max, OBSTACLES);
    v("ThrowDuration", g.ThrowDuration, RUN_SECONDS);
    // A fraction, not a percentage: a remote 20 lies outside 0 to 1 and gives way to the built-in
    // 0.2.
    v("SkipPercent", g.SkipPercent, RATE);
    v("SkipNote", g.SkipNote, COUNT);
    v("PercentDurationOffset", g.PercentDurationOffset, RATE);
    v("OffsetXMin", g.OffsetXMin, OFFSET);
    v("OffsetXMax", g.OffsetXMax, OFFSET);
}

// The ball, basket and fly-time names here also occur in the table of ConfigDifficult, so only the
// group part of a key such as "Challenge.BasketScale" tells the two apart.
template <GroupOf<ConfigChallenge> G, typename V> void VisitFields(G& g, V&& v)
{
    v("BallAlignmentDuration", g.BallAlignmentDuration, RUN_SECONDS);
    v("BallFlyTimeMin", g.BallFlyTimeMin, RUN_SECONDS);
    v("BallFlyTimeMax", g.BallFlyTimeMax, RUN_SECONDS);
    v("DiamondFlyTime", g.DiamondFlyTime, RUN_SECONDS);
    v("BasketScale", g.BasketScale, SCALE);
    v("BombMax", g.BombMax, OBSTACLES);                      // stands in for Obstacle.Max
    v("DiamondBonusMax", g.DiamondBonusMax, DIAMONDS);
    // The upper end is 2,592,000, well within int32_t.
    v("TimeCountDown", g.TimeCountDown, ValueRange<int32_t>{0, 30 * 24 * 3600});   // seconds; up to thirty days
}

// DiamondPercent carries a ListRange, so neither FloatRange nor IntRange can find it; both look
// for a ValueRange.
template <GroupOf<ConfigLuckyEvent> G, typename V> void VisitFields(G& g, V&& v)
{
    v("ImportSongCount", g.ImportSongCount, COUNT);
    v("StartSongCount", g.StartSongCount, COUNT);
    // Percentages, one per box: the board reads an entry for every box it opens.
    v("DiamondPercent", g.DiamondPercent, ListRange{{0, 100}, ConfigLuckyEvent::BOX_COUNT, ConfigLuckyEvent::BOX_COUNT});
}

template <GroupOf<GeneralConfig> G, typename V> void VisitFields(G& g, V&& v)
{
    v("UsePauseButton", g.UsePauseButton);
    v("UsePauseBackKey", g.UsePauseBackKey);
    v("UseAutoSearch", g.UseAutoSearch);
    v("UseImportSongFreeTrial", g.UseImportSongFreeTrial);
}

// A group without a line here would be neither written nor read, and its ranges could not be
// found, yet the defaulted operator== would still compare it.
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

// Picks the range of one field out of a field table, when it has one of type R.
template <typename R>
struct RangeFinder {
    // Both members refer to data owned by FindRange or its caller, so a finder must not be kept
    // beyond the walk it was made for.
    std::string_view field;
    std::optional<R>& found;

    // Takes the fields that have no range, which can never be a match.
    template <typename T> void operator()(const char*, const T&) {}
    template <typename T, typename S> void operator()(const char* name, const T&, const S& range)
    {
        // The type test has to be made at compile time: the assignment below would not compile for
        // a field whose range is of another type. A name that exists with the other type is thus
        // passed over and counts as not found.
        if constexpr (std::is_same_v<S, R>)
            if (field == name) found = range;
    }
};

// The range of "Group.Field".
template <typename R>
std::optional<R> FindRange(std::string_view key)
{
    std::optional<R> found;
    // For "Obstacle.SkipNote" the dot is at 8, which gives the group "Obstacle" and the field
    // "SkipNote"; IntRange then returns 0 to 1000. A key without a dot finds nothing.
    const size_t dot = key.find('.');
    if (dot == std::string_view::npos) return found;
    // Only there to have something to walk; its values are not used. The walk goes on after a
    // match, which does no harm because a field name occurs once per group.
    const RemoteConfigData data;
    VisitGroups(data, [&](const char* groupName, const auto& group) {
        if (key.substr(0, dot) == groupName) VisitFields(group, RangeFinder<R>{key.substr(dot + 1), found});
    });
    return found;
}

} // namespace

std::string RemoteConfigData::ToJson(const RemoteConfigData& data)
{
    Json root = Json::object();
    VisitGroups(data, [&root](const char* groupName, const auto& group) {
        JsonValue::MemberWriter members;
        // The writer is passed as an lvalue and so bound by reference; it gathers all fields of
        // the group before Take hands them over. Values equal to their defaults are written too.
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
    // Starts from the member initialisers, not from the live Config::Remote: a text that holds
    // only an Obstacle group with Max 20 gives Max 20, SkipNote 5 and built-in values everywhere
    // else.
    RemoteConfigData data;
    VisitGroups(data, [&root](const char* groupName, auto& group) {
        const auto found = root->find(groupName);
        // Leaves this group only; the walk goes on with the next one.
        if (found == root->end()) return;
        if (!found->is_object()) {
            Log::Warning("RemoteConfigData: ", groupName, " should be an object, not ", JsonValue::Describe(*found),
                         "; keeping its defaults");
            return;
        }
        JsonValue::MemberReader members(*found, "RemoteConfigData", groupName);
        VisitFields(group, members);
    });
    // Reached even if every single member was refused, so a result means that the text was an
    // object, not that it changed anything.
    return data;
}

ValueRange<float> RemoteConfigData::FloatRange(std::string_view key)
{
    const std::optional<ValueRange<float>> range = FindRange<ValueRange<float>>(key);
    assert(range && "RemoteConfigData::FloatRange: no float tuning value of that name");
    // Where asserts are compiled out, an unknown name gives the range 0 to 0.
    return range.value_or(ValueRange<float>{0.0f, 0.0f});
}

ValueRange<int32_t> RemoteConfigData::IntRange(std::string_view key)
{
    // "Obstacle.ThrowDuration" finds nothing here, as its range is a float one; FloatRange gives 0
    // to 10 for it.
    const std::optional<ValueRange<int32_t>> range = FindRange<ValueRange<int32_t>>(key);
    assert(range && "RemoteConfigData::IntRange: no integer tuning value of that name");
    return range.value_or(ValueRange<int32_t>{0, 0});
}
