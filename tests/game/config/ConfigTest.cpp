/*
 * Pins down the tuning record's built-in values, its JSON text form and what a read does with
 * missing, unknown, mistyped or out-of-range members. Most tests work from one table: RowsOf lists
 * a record's members beside their defaults, Bumped derives a changed value for each, and
 * ToJsonValue turns such values into the text given to FromJson. The record that comes back is put
 * through RowsOf again and compared row by row, so one stray write shows up under its own path.
 * LogCapture counts the warnings of a read and has to exist before that read starts.
 */
#include "game/config/Config.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/Log.h"

namespace {

using Json = nlohmann::ordered_json;
using Value = std::variant<float, int32_t, bool, std::string, std::vector<int32_t>>;

// Holds copies rather than references, so rows outlive the record they came from; several tests
// pass RowsOf a temporary.
struct Row {
    std::string group, field;
    Value actual;      // the member of the record, so a member of the wrong type fails as well as a wrong value
    Value expected;    // the built-in default
};

// The tuning table, field by field in declaration order.
std::vector<Row> RowsOf(const RemoteConfigData& r)
{
    using S = std::string;
    using List = std::vector<int32_t>;
    // The type of each literal picks the variant alternative: 3.0f makes a float row and 1 an
    // int32_t row, and the two never compare equal. Order is wrapped in S because older variant
    // rules turn a bare text literal into a bool. The order of rows matters too, since it is
    // compared with the order in which ToJson writes the members.
    return {
        {"Ads", "DelayBeforeFirstFS", r.Ads.DelayBeforeFirstFS, 30.0f},
        {"Ads", "DelayBetweenFS", r.Ads.DelayBetweenFS, 30.0f},
        {"Ads", "MaxGamesBetweenFS", r.Ads.MaxGamesBetweenFS, 3.0f},
        {"Ads", "DelayBetweenRVAndFS", r.Ads.DelayBetweenRVAndFS, 15.0f},
        {"Ads", "MaxFailBetweenFS", r.Ads.MaxFailBetweenFS, 1},
        {"Ads", "FreeFSWhenUnlockBall", r.Ads.FreeFSWhenUnlockBall, false},
        {"Diamond", "VideoEarning", r.Diamond.VideoEarning, 20},
        {"Diamond", "Multiply", r.Diamond.Multiply, 5},
        {"Diamond", "LevelEarningMin", r.Diamond.LevelEarningMin, 8},
        {"Diamond", "LevelEarningMax", r.Diamond.LevelEarningMax, 12},
        {"Gift", "ProgressCount", r.Gift.ProgressCount, 4},
        {"Life", "Max", r.Life.Max, 3},
        {"Life", "ComboBonus", r.Life.ComboBonus, 9999},
        {"Life", "DelayBonus", r.Life.DelayBonus, 5.0f},
        {"SuggestSong", "Order", r.SuggestSong.Order, S("video_new,video,diamond_new,diamond,uncomplete")},
        {"Difficult", "BallFlyTimeDecreaseRate", r.Difficult.BallFlyTimeDecreaseRate, 0.0f},
        {"Difficult", "BallAlignmentDuration", r.Difficult.BallAlignmentDuration, 0.4f},
        {"Difficult", "BallFlyTimeMin", r.Difficult.BallFlyTimeMin, 1.5f},
        {"Difficult", "BallFlyTimeMax", r.Difficult.BallFlyTimeMax, 2.0f},
        {"Difficult", "BasketScale", r.Difficult.BasketScale, 1.1f},
        {"Difficult", "DiamondFlyTime", r.Difficult.DiamondFlyTime, 2.0f},
        {"Difficult", "SkipThrowBallDuration", r.Difficult.SkipThrowBallDuration, 1.0f},
        {"Difficult", "EndlessMode", r.Difficult.EndlessMode, false},
        {"Difficult", "EndlessBallFlyTimeDecreaseRate", r.Difficult.EndlessBallFlyTimeDecreaseRate, 0.5f},
        {"Difficult", "EndlessAudioPitchIncreaseRate", r.Difficult.EndlessAudioPitchIncreaseRate, 0.2f},
        {"Obstacle", "Max", r.Obstacle.Max, 10},
        {"Obstacle", "ThrowDuration", r.Obstacle.ThrowDuration, 0.35f},
        {"Obstacle", "SkipPercent", r.Obstacle.SkipPercent, 0.2f},
        {"Obstacle", "SkipNote", r.Obstacle.SkipNote, 5},
        {"Obstacle", "PercentDurationOffset", r.Obstacle.PercentDurationOffset, 0.6f},
        {"Obstacle", "OffsetXMin", r.Obstacle.OffsetXMin, 1.5f},
        {"Obstacle", "OffsetXMax", r.Obstacle.OffsetXMax, 3.0f},
        {"Challenge", "BallAlignmentDuration", r.Challenge.BallAlignmentDuration, 0.1f},
        {"Challenge", "BallFlyTimeMin", r.Challenge.BallFlyTimeMin, 1.0f},
        {"Challenge", "BallFlyTimeMax", r.Challenge.BallFlyTimeMax, 1.5f},
        {"Challenge", "DiamondFlyTime", r.Challenge.DiamondFlyTime, 1.5f},
        {"Challenge", "BasketScale", r.Challenge.BasketScale, 0.85f},
        {"Challenge", "BombMax", r.Challenge.BombMax, 2},
        {"Challenge", "DiamondBonusMax", r.Challenge.DiamondBonusMax, 10},
        {"Challenge", "TimeCountDown", r.Challenge.TimeCountDown, 3600},
        {"LuckyEvent", "ImportSongCount", r.LuckyEvent.ImportSongCount, 2},
        {"LuckyEvent", "StartSongCount", r.LuckyEvent.StartSongCount, 4},
        {"LuckyEvent", "DiamondPercent", r.LuckyEvent.DiamondPercent, List{100, 95, 95, 75, 75, 75, 50, 50, 0}},
        {"General", "UsePauseButton", r.General.UsePauseButton, true},
        {"General", "UsePauseBackKey", r.General.UsePauseBackKey, true},
        {"General", "UseAutoSearch", r.General.UseAutoSearch, true},
        {"General", "UseImportSongFreeTrial", r.General.UseImportSongFreeTrial, true},
    };
}

// Gives the form "Life.Max", which also has to match the way the reader names a member in its log
// lines.
std::string PathOf(const Row& row) { return row.group + "." + row.field; }

// A value that differs from the default in every type, so a member read into the wrong field shows, and stays
// inside every sensible range.
Value Bumped(const Value& value)
{
    // One overload per alternative of Value; std::visit needs them all to return the same type,
    // hence Value and not the plain type.
    struct Bump {
        // Only 0.25 would map to itself, and no default has that value. The added 0.125 is what
        // changes a default of 0, which halving alone would leave as it is; 30 becomes 15.125.
        Value operator()(float v) const { return v * 0.5f + 0.125f; }
        // The step is limited by the narrowest range: Life.Max goes from 3 to 10, which is still
        // accepted, while 11 is refused.
        Value operator()(int32_t v) const { return v + 7; }
        Value operator()(bool v) const { return !v; }
        Value operator()(const std::string& v) const { return v + ",extra"; }
        // The input is ignored, because the list must keep nine entries between 0 and 100 to be
        // accepted. The different first and last entries reveal a list that was reversed or
        // shifted.
        Value operator()(const std::vector<int32_t>&) const { return std::vector<int32_t>{42, 7, 7, 7, 7, 7, 7, 7, 1}; }
    };
    return std::visit(Bump{}, value);
}

// The generic lambda is instantiated for each alternative, so a bool becomes true or false and a
// list an array. A float is widened to double on the way, which loses nothing: narrowing it again
// gives the same float, so the tests can compare exactly.
Json ToJsonValue(const Value& value)
{
    return std::visit([](const auto& v) { return Json(v); }, value);
}

// Collects the log lines written while it lives.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the capture must stay where it was built. Each
    // line is copied, since a string_view is not sure to outlast the call.
    LogCapture() : mId(Log::AddSink([this](LogSeverity, std::string_view line) { Lines.emplace_back(line); })) {}
    // The destructor body runs before the members are destroyed, so the sink is gone before Lines
    // is.
    ~LogCapture() { Log::RemoveSink(mId); }
    std::vector<std::string> Lines;

private:
    // Declared after Lines on purpose: members are initialised in declaration order, so the list
    // exists before the sink can write to it.
    int mId;
};

// The live records are process-wide: every test leaves them as it found them.
class ConfigTest : public testing::Test {
protected:
    // GoogleTest also runs this after a failed ASSERT, so a test that stops halfway leaves no
    // changed tuning behind.
    void TearDown() override
    {
        Config::Remote = RemoteConfigData{};
        Config::RemoteDefault = RemoteConfigData{};
    }
};

} // namespace

TEST_F(ConfigTest, DefaultsMatchTheTuningTable)
{
    const RemoteConfigData fresh;
    for (const Row& row : RowsOf(fresh)) {
        SCOPED_TRACE(PathOf(row));
        EXPECT_EQ(row.actual, row.expected);
    }
    // Holds only if tests that ran earlier put both live records back.
    EXPECT_EQ(Config::Remote, fresh);
    EXPECT_EQ(Config::RemoteDefault, fresh);

    // These settings are not members of RemoteConfigData, so RowsOf cannot list them. "Config"
    // serves only as a label in the failure trace.
    const Row FIXED[] = {
        {"Config", "AUDIO_DELAY_TIME", Config::AUDIO_DELAY_TIME, 0.05f},
        {"Config", "IS_AUTO_PLAY", Config::IS_AUTO_PLAY, false},
        {"Config", "IS_TEST_BUILD", Config::IS_TEST_BUILD, false},
        {"Config", "ObstacleMoveTime", Config::ObstacleMoveTime, 3.5f},
        {"Config", "ObstacleMoveDistance", Config::ObstacleMoveDistance, 50.0f},
    };
    for (const Row& row : FIXED) {
        SCOPED_TRACE(PathOf(row));
        EXPECT_EQ(row.actual, row.expected);
    }
}

TEST_F(ConfigTest, TextFormNamesEveryFieldInDeclarationOrder)
{
    const std::string text = RemoteConfigData::ToJson(RemoteConfigData{});
    // The ordered JSON type keeps members as they stand in the text. The default nlohmann type
    // would sort them by name, and the order check below would then say nothing about ToJson.
    const Json root = Json::parse(text);

    std::vector<std::string> written;
    for (const auto& [group, members] : root.items())
        for (const auto& [field, value] : members.items()) written.push_back(group + "." + field);
    std::vector<std::string> table;
    for (const Row& row : RowsOf(RemoteConfigData{})) table.push_back(PathOf(row));
    // Comparing whole lists catches a missing, an extra and a moved member alike.
    EXPECT_EQ(written, table);

    for (const Row& row : RowsOf(RemoteConfigData{})) {
        SCOPED_TRACE(PathOf(row));
        const Json& member = root.at(row.group).at(row.field);
        // Booleans stay true/false, Order a string, DiamondPercent an array: the JSON types follow the fields'.
        if (std::holds_alternative<float>(row.expected)) {
            // Any kind of number will do, because a whole float such as 30 may be written with or
            // without a fraction.
            ASSERT_TRUE(member.is_number());
            // Compared as float: the double read from "0.4" is not the same as 0.4f widened to
            // double, but both narrow to the same float.
            EXPECT_EQ(member.get<float>(), std::get<float>(row.expected));
            continue;
        }
        if (std::holds_alternative<int32_t>(row.expected)) {
            // The library treats 3 and 3.0 as equal, so the comparison below would not notice an
            // integer written as a float.
            EXPECT_TRUE(member.is_number_integer());
        }
        EXPECT_EQ(member, ToJsonValue(row.expected));
    }
    // Floats are written in their shortest form, not widened to their double digits.
    EXPECT_NE(text.find("\"BallAlignmentDuration\":0.4,"), std::string::npos) << text;
}

TEST_F(ConfigTest, EachMemberIsReadIntoItsOwnField)
{
    const std::vector<Row> defaults = RowsOf(RemoteConfigData{});
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        SCOPED_TRACE(PathOf(defaults[i]));
        const Value bumped = Bumped(defaults[i].expected);
        // Starts empty on each pass, so the text holds a single member and all others must come
        // from the defaults.
        Json text;
        text[defaults[i].group][defaults[i].field] = ToJsonValue(bumped);

        const std::optional<RemoteConfigData> read = RemoteConfigData::FromJson(text.dump());
        ASSERT_TRUE(read.has_value());
        const std::vector<Row> rows = RowsOf(*read);
        // Row i must hold the changed value and the other rows their defaults. A member stored in
        // a neighbour's field therefore fails twice, once at each place.
        for (std::size_t j = 0; j < rows.size(); ++j)
            EXPECT_EQ(rows[j].actual, j == i ? bumped : rows[j].expected) << "field " << PathOf(rows[j]);
    }
}

TEST_F(ConfigTest, TextFormRoundTripsEveryValue)
{
    Json text;
    for (const Row& row : RowsOf(RemoteConfigData{})) text[row.group][row.field] = ToJsonValue(Bumped(row.expected));
    const std::optional<RemoteConfigData> changed = RemoteConfigData::FromJson(text.dump());
    ASSERT_TRUE(changed.has_value());
    // Without this step the round trip below could pass for a member that both reads had dropped,
    // as the two records would then agree on its default.
    for (const Row& row : RowsOf(*changed)) {
        SCOPED_TRACE(PathOf(row));
        EXPECT_EQ(row.actual, Bumped(row.expected));
    }

    const std::optional<RemoteConfigData> again = RemoteConfigData::FromJson(RemoteConfigData::ToJson(*changed));
    ASSERT_TRUE(again.has_value());
    // As no field holds its default any more, one that ToJson left out would come back different.
    EXPECT_EQ(*again, *changed);
    // An empty optional never equals a value, so this also fails if the read gives nothing.
    EXPECT_EQ(RemoteConfigData::FromJson(RemoteConfigData::ToJson(RemoteConfigData{})), RemoteConfigData{});
}

TEST_F(ConfigTest, MissingGroupsAndFieldsKeepTheirDefaults)
{
    LogCapture log;
    const std::optional<RemoteConfigData> read =
        RemoteConfigData::FromJson(R"({"Life": {"Max": 5}, "Obstacle": {"Max": 4.0}, "General": {}})");
    ASSERT_TRUE(read.has_value());

    RemoteConfigData expected;
    expected.Life.Max = 5;
    expected.Obstacle.Max = 4;    // 4.0 is the number 4 to JSON
    EXPECT_EQ(*read, expected);
    // An absent member, an absent group and an empty group are all normal input and cause no
    // warning.
    EXPECT_TRUE(log.Lines.empty());

    EXPECT_EQ(RemoteConfigData::FromJson("{}"), RemoteConfigData{});
}

TEST_F(ConfigTest, UnknownMembersAreIgnoredQuietly)
{
    LogCapture log;
    // Names are matched by case: the 1 under "ads" must not reach Ads.DelayBetweenFS, which stays
    // at 30.
    const std::optional<RemoteConfigData> read = RemoteConfigData::FromJson(
        R"({"Nope": 1, "Life": {"Max": 4, "Extra": true}, "Ads": {"Foo": [1, {"a": null}]}, "ads": {"DelayBetweenFS": 1}})");
    ASSERT_TRUE(read.has_value());

    RemoteConfigData expected;
    expected.Life.Max = 4;
    EXPECT_EQ(*read, expected);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ConfigTest, WrongTypedMemberKeepsItsDefaultAndIsLogged)
{
    // The member field is a fragment without outer braces, to be spliced into a larger object;
    // named is the path the log line has to contain.
    struct Case { const char* name; const char* member; const char* named; };
    // 3000000000 is above the int32_t limit of 2147483647 and would wrap to -1294967296 if it were
    // simply narrowed; 1e300 is likewise beyond a float.
    const Case CASES[] = {
        {"text for an integer", R"("Life": {"Max": "5"})", "Life.Max"},
        {"fraction for an integer", R"("Life": {"Max": 3.5})", "Life.Max"},
        {"integer out of range", R"("Challenge": {"TimeCountDown": 3000000000})", "Challenge.TimeCountDown"},
        {"negative out of range", R"("Challenge": {"TimeCountDown": -3000000000})", "Challenge.TimeCountDown"},
        {"text for a float", R"("Ads": {"DelayBetweenFS": "30"})", "Ads.DelayBetweenFS"},
        {"null for a float", R"("Ads": {"DelayBetweenFS": null})", "Ads.DelayBetweenFS"},
        {"float out of range", R"("Obstacle": {"ThrowDuration": 1e300})", "Obstacle.ThrowDuration"},
        {"number for a boolean", R"("General": {"UseAutoSearch": 0})", "General.UseAutoSearch"},
        {"text for a boolean", R"("General": {"UseAutoSearch": "false"})", "General.UseAutoSearch"},
        {"number for a text", R"("SuggestSong": {"Order": 7})", "SuggestSong.Order"},
        {"number for a list", R"("LuckyEvent": {"DiamondPercent": 5})", "LuckyEvent.DiamondPercent"},
        {"bad entry in a list", R"("LuckyEvent": {"DiamondPercent": [1, "x", 3]})", "LuckyEvent.DiamondPercent"},
        {"group not an object", R"("Difficult": [0.4])", "Difficult"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the count starts at zero.
        LogCapture log;
        // The good member beside the bad one shows the rest of the text still applies.
        const std::string text = std::string(R"({"Gift": {"ProgressCount": 9}, )") + c.member + "}";
        const std::optional<RemoteConfigData> read = RemoteConfigData::FromJson(text);
        ASSERT_TRUE(read.has_value());

        RemoteConfigData expected;
        expected.Gift.ProgressCount = 9;
        // A list is taken whole or not at all: [1, "x", 3] gives back the default list, not the
        // two good entries.
        EXPECT_EQ(*read, expected);
        // A group of the wrong shape is reported once, not once for each member it should have
        // held.
        ASSERT_EQ(log.Lines.size(), 1u);
        EXPECT_NE(log.Lines[0].find(c.named), std::string::npos) << log.Lines[0];
    }
}

TEST_F(ConfigTest, TextThatIsNotAConfigObjectGivesNothingWithOneLogLine)
{
    // Three kinds of text: blank, broken (cut short or with something after the object), and valid
    // JSON whose root is not an object.
    const char* const TEXTS[] = {"", "   ", "{", "not json", R"({"Life": {"Max": 3})", R"({"Life": {"Max": 3}} x)",
                                 "[1, 2]", "null", "42", R"("text")"};
    for (const char* text : TEXTS) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_FALSE(RemoteConfigData::FromJson(text).has_value());
        ASSERT_EQ(log.Lines.size(), 1u);
        // Searching backwards from position 0 can match only there, which makes this a starts-with
        // test.
        EXPECT_EQ(log.Lines[0].rfind("RemoteConfigData: ", 0), 0u) << log.Lines[0];
    }
}

TEST_F(ConfigTest, RemoteAndRemoteDefaultAreSeparateRecords)
{
    EXPECT_NE(&Config::Remote, &Config::RemoteDefault);

    Config::Remote.Obstacle.Max = 2;
    EXPECT_EQ(Config::RemoteDefault.Obstacle.Max, 10);

    // Start-up reads the one fetched text twice; the two records must still not share anything.
    const std::string fetched = R"({"Obstacle": {"Max": 6}, "LuckyEvent": {"DiamondPercent": [10, 20, 30, 40, 50, 60, 70, 80, 90]}})";
    Config::Remote = *RemoteConfigData::FromJson(fetched);
    Config::RemoteDefault = *RemoteConfigData::FromJson(fetched);
    Config::Remote.Obstacle.Max = 1;
    // The list is where a shallow copy would show: with shared storage this write would turn the
    // baseline's first entry from 10 into 99.
    Config::Remote.LuckyEvent.DiamondPercent[0] = 99;
    EXPECT_EQ(Config::RemoteDefault.Obstacle.Max, 6);
    EXPECT_EQ(Config::RemoteDefault.LuckyEvent.DiamondPercent, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90}));

    Config::Remote.Obstacle.Max = Config::RemoteDefault.Obstacle.Max;    // a run start restores from the baseline
    EXPECT_EQ(Config::Remote.Obstacle.Max, 6);
}

TEST_F(ConfigTest, ValuesOutsideTheirRangeFallBackToTheBuiltInValueWithOneWarning)
{
    using List = std::vector<int32_t>;
    // The given value must have the member's own type, such as -1.0f for a float, and is compared
    // only where taken is true.
    struct Case { const char* path; const char* text; Value given; bool taken; };
    // Pairs on either side of a limit show that the limits themselves are accepted: 10 and 11 for
    // Life.Max, 1.0 and 1.01 for SkipPercent.
    const Case CASES[] = {
        {"Life.Max", "-5", -5, false},
        {"Life.Max", "0", 0, false},
        {"Life.Max", "1", 1, true},
        {"Life.Max", "10", 10, true},
        {"Life.Max", "11", 11, false},
        {"Gift.ProgressCount", "0", 0, false},               // the gift bar is filled in ProgressCount steps
        {"Diamond.Multiply", "0", 0, false},                 // the multiply video would take diamonds away
        {"Diamond.Multiply", "1", 1, true},
        {"Diamond.VideoEarning", "-20", -20, false},
        {"Ads.DelayBetweenFS", "-1", -1.0f, false},
        {"Ads.DelayBetweenFS", "0", 0.0f, true},
        {"Ads.DelayBetweenFS", "86400", 86400.0f, true},
        {"Ads.MaxFailBetweenFS", "-3", -3, false},
        {"Obstacle.SkipPercent", "1.0", 1.0f, true},
        {"Obstacle.SkipPercent", "1.01", 1.01f, false},
        {"Obstacle.SkipPercent", "-0.1", -0.1f, false},
        {"Obstacle.Max", "1000", 1000, false},
        {"Difficult.BallAlignmentDuration", "10", 10.0f, true},
        {"Difficult.BallAlignmentDuration", "10.5", 10.5f, false},
        {"Challenge.TimeCountDown", "-1", -1, false},
        {"Challenge.BombMax", "0", 0, true},
        {"LuckyEvent.DiamondPercent", "[100, 0, 0, 0, 0, 0, 0, 0, 0]", List{100, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"LuckyEvent.DiamondPercent", "[100, 95]", List{100, 95}, false},      // one entry per box
        {"LuckyEvent.DiamondPercent", "[100, 95, 95, 75, 75, 75, 50, 50, 101]", List{100, 95, 95, 75, 75, 75, 50, 50, 101}, false},
    };
    for (const Case& c : CASES) {
        const std::string path = c.path;
        SCOPED_TRACE(path + " = " + c.text);
        // Split at the dot, so "Life.Max" gives the group "Life" and the field "Max".
        const std::string group = path.substr(0, path.find('.'));
        const std::string field = path.substr(path.find('.') + 1);
        LogCapture log;
        // The good member beside the checked one shows the rest of the text still applies.
        const std::string text = R"({"SuggestSong": {"Order": "video"}, ")" + group + R"(": {")" + field + R"(": )" + c.text + "}}";
        const std::optional<RemoteConfigData> read = RemoteConfigData::FromJson(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->SuggestSong.Order, "video");

        const std::vector<Row> defaults = RowsOf(RemoteConfigData{});
        const std::vector<Row> rows = RowsOf(*read);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Order was set to "video" by the text itself, so it differs from its default in each
            // case.
            if (PathOf(rows[i]) == "SuggestSong.Order") continue;
            const bool checked = PathOf(rows[i]) == path;
            // Reads as (checked && taken) ? given : default. A refused value goes back to the
            // default and is not clamped: Life.Max of 11 gives 3, not 10.
            EXPECT_EQ(rows[i].actual, checked && c.taken ? c.given : defaults[i].expected) << PathOf(rows[i]);
        }
        // An ASSERT, because the next check reads the first line and needs it to exist.
        ASSERT_EQ(log.Lines.size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_EQ(log.Lines[0].rfind("RemoteConfigData: " + path + " = ", 0), 0u) << log.Lines[0];
        }
    }

    // Every built-in value lies inside its own range.
    LogCapture log;
    EXPECT_EQ(RemoteConfigData::FromJson(RemoteConfigData::ToJson(RemoteConfigData{})), RemoteConfigData{});
    // The equality above cannot prove this alone, since a refused default would be replaced by the
    // same default. Only the empty log shows that none was refused.
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(ConfigTest, TextFormWritesBadTextsAndNonFiniteValuesWithoutLosingTheRest)
{
    RemoteConfigData odd;
    odd.SuggestSong.Order = "video,\xFF";                               // not UTF-8
    odd.Ads.DelayBetweenFS = std::numeric_limits<float>::quiet_NaN();
    odd.Life.Max = 4;
    const std::string text = RemoteConfigData::ToJson(odd);
    // The bad byte becomes U+FFFD, whose UTF-8 bytes are EF BF BD; the library's default is to
    // throw on such text. They stand in an ordinary literal because a raw one does not process
    // escapes.
    EXPECT_NE(text.find(R"("Order":"video,)" "\xEF\xBF\xBD\""), std::string::npos) << text;
    // JSON has no NaN, so the number is written as null.
    EXPECT_NE(text.find(R"("DelayBetweenFS":null,)"), std::string::npos) << text;

    LogCapture log;
    const std::optional<RemoteConfigData> read = RemoteConfigData::FromJson(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Life.Max, 4);
    EXPECT_EQ(read->Ads.DelayBetweenFS, RemoteConfigData{}.Ads.DelayBetweenFS);   // no number: the default
    // Only the null is reported; the repaired text in Order is read without a warning.
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_NE(log.Lines[0].find("Ads.DelayBetweenFS"), std::string::npos) << log.Lines[0];
}
