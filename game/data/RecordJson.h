// RecordJson — the member readers and writers shared by the catalogue, ball and profile records: a missing member
// keeps the record's default, a member of the wrong type keeps it too and is logged, a null text is an absent one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

class RecordJson {
public:
    // Ordered, so a written record lists its members in declaration order.
    using Json = nlohmann::ordered_json;

    static Json Value(float value);            // the shortest text that reads back as the same float
    static Json Value(int32_t value) { return value; }
    static Json Value(bool value) { return value; }
    static Json Value(const std::string& value) { return value; }

    // Reads `name` of `object` into `value`. Absent: unchanged, true. Wrong type: unchanged, one log line naming
    // `context` and the member, false.
    static bool ReadMember(const Json& object, const char* name, float& value, std::string_view context);
    static bool ReadMember(const Json& object, const char* name, int32_t& value, std::string_view context);
    static bool ReadMember(const Json& object, const char* name, bool& value, std::string_view context);
    static bool ReadMember(const Json& object, const char* name, std::string& value, std::string_view context);

    // The compact text of a value. A text member that is not UTF-8 (a device file name, say) is written with
    // U+FFFD in place of the bad bytes instead of failing the whole save.
    static std::string Dump(const Json& value);

    // A JSON value's type and, cut short, its text: enough to find it in the file.
    static std::string Describe(const Json& value);

    // Parses a whole text; false (and no exception) when it is not JSON or nests deeper than MAX_DEPTH, `error`
    // then says why. Our records nest four deep; the cap keeps the recursive writer and the log lines safe.
    static constexpr int MAX_DEPTH = 32;
    static bool Parse(std::string_view text, Json& out, std::string& error);
    // Whether no array or object of the text lies deeper than `maxDepth`, counting outside strings only.
    static bool IsShallow(std::string_view text, int maxDepth = MAX_DEPTH);
};
