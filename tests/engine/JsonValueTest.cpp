/*
 * Checks how numbers and texts are written as JSON, how texts are parsed under a depth limit, and
 * how members are read into fields. The number tests compare each written form with fixed texts
 * and with the standard library's own output, over seeded random values. The reading tests start
 * from fields that already hold defaults and capture the log, since a refused member must leave
 * its field alone and say so in one line.
 */
#include "engine/JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/Log.h"

namespace {

using JsonValue::Json;

// Collects the log lines written while it lives.
class LogCapture {
public:
    // The sink keeps this object's address. Lines is declared before mId and so exists before the
    // sink can write to it, and the destructor removes the sink before Lines is destroyed.
    LogCapture() : mId(Log::AddSink([this](LogSeverity, std::string_view line) { Lines.emplace_back(line); })) {}
    ~LogCapture() { Log::RemoveSink(mId); }
    std::vector<std::string> Lines;

private:
    int mId;
};

// The reference for the shortest form: std::to_chars without a precision gives the fewest digits
// that read back as the same float. It writes no terminator, so the string is cut at the returned
// end pointer.
std::string ToChars(float value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof(text), value).ptr);
}

std::string Printf1(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f", value);
    return text;
}

} // namespace

TEST(JsonValue, NumberFormsWriteTheTextsTheyPromise)
{
    struct Case { float value; const char* number; const char* shortest; const char* fixed1; };
    const Case CASES[] = {
        {0.0f, "0.0", "0", "0.0"},
        {30.0f, "30.0", "30", "30.0"},
        {0.35f, "0.35", "0.35", "0.3"},          // 0.35f lies just below 0.35
        {100.96143f, "100.96143", "100.96143", "101.0"},   // nlohmann's own printer gives 100.96142999999999
        {66.66667f, "66.66667", "66.66667", "66.7"},
        {0.0002f, "2e-04", "2e-04", "0.0"},
        {100000.0f, "1e+05", "1e+05", nullptr},     // past Fixed's promise: the shortest text of a round number
        {-2.5f, "-2.5", "-2.5", "-2.5"},
        {1e-7f, "1e-07", "1e-07", "0.0"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.shortest);
        EXPECT_EQ(JsonValue::Dump(JsonValue::Number(c.value)), c.number);
        EXPECT_EQ(JsonValue::Dump(JsonValue::Shortest(c.value)), c.shortest);
        // A null entry skips the check: 100000 is beyond the range in which the fixed form is
        // compared with printf.
        if (c.fixed1) {
            EXPECT_EQ(JsonValue::Dump(JsonValue::Fixed(c.value, 1)), c.fixed1);
        }
        // Every form reads back as the number it was written for.
        float back = 0.0f;
        // The text is parsed and then read into a float, so a form with too few digits would come
        // back as a neighbouring value.
        ASSERT_TRUE(JsonValue::Read(Json::parse(JsonValue::Dump(JsonValue::Number(c.value))), back));
        EXPECT_EQ(back, c.value);
    }

    // The note times songc prints and the demo's sync figure: the same text as to_chars and printf, value by value.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> seconds(0.0f, 3600.0f);
    std::uniform_real_distribution<double> milliseconds(0.0, 99999.0);
    for (int i = 0; i < 20000; ++i) {
        const float time = seconds(random);
        ASSERT_EQ(JsonValue::Dump(JsonValue::Shortest(time)), ToChars(time));
        // Whole seconds are tried as well, because random times almost never land on one and their
        // text has no decimal point.
        const float whole = std::round(time);
        ASSERT_EQ(JsonValue::Dump(JsonValue::Shortest(whole)), ToChars(whole));
        const double ms = milliseconds(random);
        ASSERT_EQ(JsonValue::Dump(JsonValue::Fixed(ms, 1)), Printf1(ms)) << ms;
    }
}

TEST(JsonValue, ShortestTextIsWhatDumpWritesForShortest)
{
    // The writer of many numbers must not drift from the one form: compared on the awkward values, then on a
    // spread of bit patterns over every exponent, subnormals and both signs included.
    auto check = [](float value) {
        // The text is taken by the extent the call returns, so the check does not depend on a
        // terminator in the buffer.
        char text[JsonValue::SHORTEST_TEXT_SIZE];
        const std::string fast(text, JsonValue::ShortestText(value, text));
        // A failed ASSERT leaves only this lambda, so the loops below go on with the remaining
        // values.
        ASSERT_EQ(fast, JsonValue::Dump(JsonValue::Shortest(value))) << ToChars(value);
    };
    // 16777217 is 2^24 + 1, which a float cannot hold; the literal becomes 16777216 and must be
    // written as that.
    const float AWKWARD[] = {0.0f, -0.0f, 1.0f, -1.0f, 30.0f, 0.35f, 100.96143f, 0.0002f, 100000.0f, 1e10f, 16777216.0f,
                             16777217.0f, 1e-7f, std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                             std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    for (const float value : AWKWARD) check(value);
    std::mt19937 random(11);
    for (int i = 0; i < 200000; ++i) {
        // Random bits spread the values evenly over the exponents, so tiny and huge numbers turn
        // up as often as ordinary ones. A uniform range of values would hardly ever give a
        // subnormal. Some patterns are NaN, which the two writers must also write alike.
        const uint32_t bits = static_cast<uint32_t>(random());
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        check(value);
    }
}

TEST(JsonValue, NonFiniteNumbersAreWrittenAsNullAndReadBackAsTheDefault)
{
    const float VALUES[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float value : VALUES) {
        SCOPED_TRACE(ToChars(value));
        EXPECT_EQ(JsonValue::Dump(JsonValue::Number(value)), "null");
        EXPECT_EQ(JsonValue::Dump(JsonValue::Shortest(value)), "null");
        EXPECT_EQ(JsonValue::Dump(JsonValue::Fixed(value, 1)), "null");

        Json record = Json::object();
        record["Speed"] = JsonValue::Value(value);
        // Going through text makes the reader meet what a saved file would hold: a null where a
        // number is expected.
        const Json read = Json::parse(JsonValue::Dump(record));
        LogCapture log;
        float speed = 1.5f;
        JsonValue::MemberReader reader(read, "Record");
        reader("Speed", speed);
        // The reader treats null as a wrong type: the field keeps the 1.5 it had, the reader is no
        // longer clean, and one line names the member.
        EXPECT_EQ(speed, 1.5f);
        EXPECT_FALSE(reader.IsClean());
        ASSERT_EQ(log.Lines.size(), 1u);
        EXPECT_NE(log.Lines[0].find("Record: Speed should be a number"), std::string::npos) << log.Lines[0];
    }
}

TEST(JsonValue, DumpEscapesTextsAndReplacesBadUtf8)
{
    Json value = Json::object();
    // The two bytes of the accented letter are valid UTF-8 and pass unchanged. FF and FE can never
    // occur in UTF-8, and each becomes its own replacement character, EF BF BD.
    value["na\"me"] = "caf\xC3\xA9 \"x\"\n\xFF\xFE";
    value["list"] = {1, 2.5, true, nullptr};
    // The members come out in the order they were added; sorted by name, "list" would come first.
    EXPECT_EQ(JsonValue::Dump(value),
              "{\"na\\\"me\":\"caf\xC3\xA9 \\\"x\\\"\\n\xEF\xBF\xBD\xEF\xBF\xBD\",\"list\":[1,2.5,true,null]}");
    // The description is cut after 64 characters: 8 for the word, the space and the opening quote,
    // then 56 of the 100 letters. The dots follow without a closing quote.
    EXPECT_EQ(JsonValue::Describe(Json(std::string(100, 'a'))), "string \"" + std::string(56, 'a') + "...");
}

TEST(JsonValue, ParseRefusesTextsNestedPastTheCap)
{
    struct Case { const char* name; std::string text; const char* error; };
    // Opens MAX_DEPTH arrays and closes them again, which is the deepest text still accepted; one
    // more pair around it is refused.
    const std::string deepest = std::string(JsonValue::MAX_DEPTH, '[') + std::string(JsonValue::MAX_DEPTH, ']');
    const Case CASES[] = {
        {"at the cap", deepest, nullptr},
        {"one past the cap", "[" + deepest + "]", "nests deeper than 32 levels"},
        {"brackets inside a text", "[\"" + std::string(100, '[') + "\\\"{{\"]", nullptr},
        {"not JSON", "{\"a\":", "is not JSON: "},
        {"trailing text", "{} x", "is not JSON: "},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<Json> value = JsonValue::Parse(c.text, error);
        EXPECT_EQ(value.has_value(), c.error == nullptr);
        if (c.error) {
            // Matches the start only, since the parser's own detail follows the fixed words.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

TEST(JsonValue, MemberReaderKeepsTheFieldAndNamesTheMemberWhenItsTypeOrRangeIsWrong)
{
    struct Case {
        const char* name;
        const char* text;
        int32_t count;       // the fields after the read
        float time;
        std::vector<int32_t> odds;
        const char* logged;  // nullptr: nothing logged
    };
    const std::vector<int32_t> ODDS = {50, 50, 50};
    // Each row spoils at most one member, so a refusal gives exactly one log line and the other
    // fields show that they were left alone. An absent member is no fault: it keeps the default
    // and logs nothing.
    const Case CASES[] = {
        {"absent", R"({})", 3, 0.5f, ODDS, nullptr},
        {"in range", R"({"Count": 7, "Time": 2.25, "Odds": [0, 100]})", 7, 2.25f, {0, 100}, nullptr},
        {"at the bounds", R"({"Count": 1, "Time": 10, "Odds": [100, 0, 1, 2]})", 1, 10.0f, {100, 0, 1, 2}, nullptr},
        {"count below", R"({"Count": 0})", 3, 0.5f, ODDS, "Tuning: Group.Count = 0 is outside 1..9; keeping 3"},
        {"count above", R"({"Count": 10})", 3, 0.5f, ODDS, "Tuning: Group.Count = 10 is outside 1..9; keeping 3"},
        {"time below", R"({"Time": -0.001})", 3, 0.5f, ODDS, "Tuning: Group.Time = -0.001 is outside 0.0..10.0; keeping 0.5"},
        {"time above", R"({"Time": 10.01})", 3, 0.5f, ODDS, "Group.Time = 10.01 is outside"},
        {"wrong type", R"({"Count": "7"})", 3, 0.5f, ODDS, "Tuning: Group.Count should be a 32-bit integer, not string \"7\"; keeping its default"},
        {"too few entries", R"({"Odds": [1]})", 3, 0.5f, ODDS, "Group.Odds = [1] should hold 2 to 4 entries of 0..100; keeping [50,50,50]"},
        {"too many entries", R"({"Odds": [1, 2, 3, 4, 5]})", 3, 0.5f, ODDS, "Group.Odds = [1,2,3,4,5] should hold"},
        {"an entry outside", R"({"Odds": [1, 101]})", 3, 0.5f, ODDS, "Group.Odds = [1,101] should hold"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        int32_t count = 3;
        float time = 0.5f;
        std::vector<int32_t> odds = ODDS;
        LogCapture log;
        const Json object = Json::parse(c.text);
        JsonValue::MemberReader reader(object, "Tuning", "Group");
        // Both bounds belong to the range: 1 and 9 are allowed here, 0 and 10 are not.
        reader("Count", count, ValueRange<int32_t>{1, 9});
        reader("Time", time, ValueRange<float>{0.0f, 10.0f});
        // A list is taken whole or not at all. [1, 101] has a good first entry, but the field
        // keeps all three of its old ones. The last two numbers bound the length, 2 to 4.
        reader("Odds", odds, ListRange{{0, 100}, 2, 4});
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(odds, c.odds);
        EXPECT_EQ(reader.IsClean(), c.logged == nullptr);
        ASSERT_EQ(log.Lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log.Lines[0].find(c.logged), std::string::npos) << log.Lines[0];
        }
    }
}
