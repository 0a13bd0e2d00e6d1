// JsonValue — the one set of JSON helpers behind every text the game stores, fetches or prints: parsing with a
// nesting guard, a compact writer that survives bad UTF-8, the number forms, and checked member reads that keep
// a record's default (with one log line naming the context and the member) when a member is of the wrong type or
// outside its range.
//
// NaN and the infinities are not JSON numbers. Every number form here writes them as null, and a checked read of
// null where a number belongs keeps the default: a value that was never a number comes back as the default.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/ValueRange.h"

namespace JsonValue {

// Ordered, so an object is written with its members in the order they were set: records in declaration order.
using Json = nlohmann::ordered_json;

// [SECTION] Text

// Our records nest four deep; the cap keeps the recursive parser, the writer and the log lines off the stack's end.
constexpr int MAX_DEPTH = 32;

// The value of a whole text, or nothing with `error` saying why, worded to follow "the <text>": "is not JSON: …"
// or "nests deeper than 32 levels".
std::optional<Json> Parse(std::string_view text, std::string& error);
// Whether no array or object of the text lies deeper than `maxDepth`. Counts brackets outside strings only; it
// does not validate.
bool IsShallow(std::string_view text, int maxDepth = MAX_DEPTH);
// The compact text. A text value that is not UTF-8 (a device file name, say) is written with U+FFFD in place of
// the bad bytes instead of failing the whole write. A float is written as the shortest text that reads back as
// the same double (std::to_chars), with ".0" where that text would read as an integer: nlohmann's own float
// printer sometimes takes 17 digits where 8 will do (100.96142999999999 for 100.96143).
std::string Dump(const Json& value);
// A value's type and, cut short, its text: enough to find it in the file.
std::string Describe(const Json& value);

// [SECTION] Numbers

// The float's shortest digits, always as a JSON float: 0.35 (not 0.3499999940395355) and 30.0. The records'
// stored form.
Json Number(float value);
// Written exactly as std::to_chars writes the float, the shortest text that reads back as the same float: 0.35,
// 2e-04, and 30 for a whole number (negative zero aside, which is written as 0).
Json Shortest(float value);
// Shortest(value)'s text exactly as Dump writes it, put straight into `out` (SHORTEST_TEXT_SIZE characters of
// room), without a Json in between: for writers of many numbers. Answers the text's length.
constexpr size_t SHORTEST_TEXT_SIZE = 24;
size_t ShortestText(float value, char* out);
// The value rounded to `decimals` (1 to 17) places, written as printf's "%.*f" writes it (66.7, 12.0), for values
// below 100000: from there on the shortest text of a round number is an exponent form (1e+05).
Json Fixed(double value, int decimals);

Json Value(float value);                           // Number(value)
Json Value(int32_t value);
Json Value(bool value);
Json Value(const std::string& value);
Json Value(const std::vector<int32_t>& values);

// [SECTION] Checked reads

// Each read changes `out` only when `j` has the right type and fits it, and answers whether it did.
bool Read(const Json& j, float& out);              // any finite number within float range
bool Read(const Json& j, int32_t& out);            // a whole number within 32 bits (3.0 counts, 3.5 does not)
bool Read(const Json& j, bool& out);
bool Read(const Json& j, std::string& out);        // null is the absent text: empty
bool Read(const Json& j, std::vector<int32_t>& out);   // one bad entry keeps the whole list

// Reads the members of one JSON object into a record's fields; a record's field table calls it once per member,
// as reader(name, field) or reader(name, field, range). Absent: the field keeps its value. Wrong type or out of
// range: it keeps its value too, and one warning names "<context>: <group>.<name>" (or "<context>: <name>").
// It refers to `object`, `context` and `group`, which must outlive it.
class MemberReader {
public:
    MemberReader(const Json& object, std::string_view context, std::string_view group = {})
        : mObject(object), mContext(context), mGroup(group) {}

    void operator()(const char* name, float& value);
    void operator()(const char* name, int32_t& value);
    void operator()(const char* name, bool& value);
    void operator()(const char* name, std::string& value);
    void operator()(const char* name, std::vector<int32_t>& value);
    void operator()(const char* name, float& value, const ValueRange<float>& range);
    void operator()(const char* name, int32_t& value, const ValueRange<int32_t>& range);
    void operator()(const char* name, std::vector<int32_t>& value, const ListRange& range);

    // False once any member kept its value because of its type or range: writing the record back would lose it.
    bool IsClean() const { return mClean; }

private:
    template <typename T, typename R> void Check(const char* name, T& value, const R& range);
    std::string Label(const char* name) const;

    const Json& mObject;
    std::string_view mContext;
    std::string_view mGroup;
    bool mClean = true;
};

// Writes a record's fields into one JSON object, in the order of its field table; ranges are ignored.
class MemberWriter {
public:
    template <typename T, typename... R>
    void operator()(const char* name, const T& value, const R&...) { mObject[name] = Value(value); }
    Json Take() { return std::move(mObject); }

private:
    Json mObject = Json::object();
};

} // namespace JsonValue
