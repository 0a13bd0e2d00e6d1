#include "engine/JsonValue.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include "engine/Log.h"

namespace JsonValue {

namespace {

constexpr size_t MAX_SHOWN = 60;           // characters of a value a log line shows

std::string Cut(std::string text)
{
    if (text.size() > MAX_SHOWN) text = text.substr(0, MAX_SHOWN - 3) + "...";
    return text;
}

// The shortest digits that read back as the same float, and the double they spell: 0.35f gives "0.35" and 0.35,
// where widening it as it stands would give 0.3499999940395355.
struct ShortestDigits {
    explicit ShortestDigits(float value)
    {
        const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
        length = static_cast<size_t>(written.ptr - text);
        std::from_chars(text, written.ptr, widened);
    }
    std::string_view Digits() const { return {text, length}; }

    char text[32];
    size_t length = 0;
    double widened = 0.0;
};

const char* Expected(float) { return "a number within float range"; }
const char* Expected(int32_t) { return "a 32-bit integer"; }
const char* Expected(bool) { return "true or false"; }
const char* Expected(const std::string&) { return "a string"; }
const char* Expected(const std::vector<int32_t>&) { return "an array of 32-bit integers"; }

struct NoRange {};

template <typename T> bool InRange(const T&, NoRange) { return true; }
bool InRange(float value, const ValueRange<float>& range) { return range.Contains(value); }
bool InRange(int32_t value, const ValueRange<int32_t>& range) { return range.Contains(value); }
bool InRange(const std::vector<int32_t>& values, const ListRange& range)
{
    return values.size() >= range.minCount && values.size() <= range.maxCount &&
           std::all_of(values.begin(), values.end(), [&](int32_t v) { return range.entries.Contains(v); });
}

// What a value outside `range` fails, as the log line says it.
std::string Refusal(NoRange) { return {}; }
std::string Refusal(const ValueRange<float>& range)
{
    return "is outside " + Dump(Number(range.min)) + ".." + Dump(Number(range.max));
}
std::string Refusal(const ValueRange<int32_t>& range)
{
    return "is outside " + std::to_string(range.min) + ".." + std::to_string(range.max);
}
std::string Refusal(const ListRange& range)
{
    std::string count = std::to_string(range.minCount);
    if (range.maxCount != range.minCount)
        count += range.maxCount == SIZE_MAX ? " or more" : " to " + std::to_string(range.maxCount);
    return "should hold " + count + " entries of " + std::to_string(range.entries.min) + ".." +
           std::to_string(range.entries.max);
}

// nlohmann's own text of a value: escapes, U+FFFD for bad UTF-8.
void WriteText(std::string& out, const Json& value)
{
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Most texts (member names, IDs, paths) need no escaping and no UTF-8 check; they go out as they stand.
void WriteString(std::string& out, const std::string& text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        WriteText(out, Json(text));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

template <typename Integer> void WriteInteger(std::string& out, Integer value)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof(text), value).ptr);
}

void WriteFloat(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    const std::string_view digits(text, static_cast<size_t>(written.ptr - text));
    out += digits;
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";    // still a float when read back
}

// The compact text as nlohmann writes it, but for the floats.
void Write(std::string& out, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ',';
            first = false;
            WriteString(out, key);
            out += ':';
            Write(out, member);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            Write(out, value[i]);
        }
        out += ']';
        return;
    }
    case Json::value_t::string: WriteString(out, value.get_ref<const std::string&>()); return;
    case Json::value_t::number_integer: WriteInteger(out, value.get<int64_t>()); return;
    case Json::value_t::number_unsigned: WriteInteger(out, value.get<uint64_t>()); return;
    case Json::value_t::number_float: WriteFloat(out, value.get<double>()); return;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case Json::value_t::null: out += "null"; return;
    case Json::value_t::binary: case Json::value_t::discarded: WriteText(out, value); return;
    }
}

} // namespace

// [SECTION] Text

std::optional<Json> Parse(std::string_view text, std::string& error)
{
    if (!IsShallow(text)) {
        error = "nests deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {     // stays here: callers get nothing and the reason
        // The library's tag ("[json.exception.parse_error.101] ") means nothing to whoever reads the reason.
        const std::string_view what = e.what();
        const size_t tag = what.starts_with('[') ? what.find("] ") : std::string_view::npos;
        error = "is not JSON: " + std::string(tag == std::string_view::npos ? what : what.substr(tag + 2));
        return std::nullopt;
    }
}

bool IsShallow(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::string Dump(const Json& value)
{
    std::string out;
    Write(out, value);
    return out;
}

std::string Describe(const Json& value)
{
    if (value.is_null()) return "null";
    return std::string(value.type_name()) + " " + Cut(Dump(value));
}

// [SECTION] Numbers

Json Number(float value)
{
    if (!std::isfinite(value)) return nullptr;
    return ShortestDigits(value).widened;
}

Json Shortest(float value)
{
    if (!std::isfinite(value)) return nullptr;
    const ShortestDigits shortest(value);
    const std::string_view digits = shortest.Digits();
    // A whole number as to_chars spells it (no point, no exponent) is a JSON integer, which prints the same.
    if (digits.find_first_of(".e") == std::string_view::npos) {
        int64_t whole = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), whole);
        return whole;
    }
    return shortest.widened;
}

size_t ShortestText(float value, char* out)
{
    if (!std::isfinite(value)) {
        std::memcpy(out, "null", 4);
        return 4;
    }
    // Shortest's double spells the float's shortest digits and nothing shorter (a shorter decimal would lie a
    // billionth away, not within the double's rounding), so Dump's to_chars of it gives those digits back, in the
    // same form. A whole number becomes an integer of the same digits; only negative zero loses its sign.
    const size_t length = static_cast<size_t>(std::to_chars(out, out + SHORTEST_TEXT_SIZE, value).ptr - out);
    if (length == 2 && out[0] == '-' && out[1] == '0') {
        out[0] = '0';
        return 1;
    }
    return length;
}

Json Fixed(double value, int decimals)
{
    assert(decimals >= 1 && decimals <= 17 && "Fixed: a JSON float shows at least one decimal");
    if (!std::isfinite(value)) return nullptr;
    char text[400];                        // the longest fixed text of a double with 17 decimals fits
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, decimals);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

Json Value(float value) { return Number(value); }
Json Value(int32_t value) { return value; }
Json Value(bool value) { return value; }
Json Value(const std::string& value) { return value; }
Json Value(const std::vector<int32_t>& values) { return values; }

// [SECTION] Checked reads

bool Read(const Json& j, float& out)
{
    if (!j.is_number()) return false;
    const double value = j.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

bool Read(const Json& j, int32_t& out)
{
    constexpr int64_t LOW = std::numeric_limits<int32_t>::min();
    constexpr int64_t HIGH = std::numeric_limits<int32_t>::max();
    if (j.is_number_unsigned()) {
        const uint64_t value = j.get<uint64_t>();
        if (value > static_cast<uint64_t>(HIGH)) return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t value = j.get<int64_t>();
        if (value < LOW || value > HIGH) return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 is the number 3 to JSON; 3.5 is not a count, and rounding it would invent a value.
        const double value = j.get<double>();
        if (std::trunc(value) != value || value < static_cast<double>(LOW) || value > static_cast<double>(HIGH))
            return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    return false;
}

bool Read(const Json& j, bool& out)
{
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool Read(const Json& j, std::string& out)
{
    // Other tools write an unset text as null.
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool Read(const Json& j, std::vector<int32_t>& out)
{
    if (!j.is_array()) return false;
    std::vector<int32_t> values(j.size());
    for (size_t i = 0; i < values.size(); ++i)
        if (!Read(j[i], values[i])) return false;
    out = std::move(values);
    return true;
}

template <typename T, typename R>
void MemberReader::Check(const char* name, T& value, const R& range)
{
    const auto member = mObject.find(name);
    if (member == mObject.end()) return;
    T read = value;
    if (!Read(*member, read)) {
        Log::Warning(mContext, ": ", Label(name), " should be ", Expected(value), ", not ", Describe(*member),
                     "; keeping its default");
        mClean = false;
        return;
    }
    if (!InRange(read, range)) {
        Log::Warning(mContext, ": ", Label(name), " = ", Cut(Dump(*member)), " ", Refusal(range), "; keeping ",
                     Cut(Dump(Value(value))));
        mClean = false;
        return;
    }
    value = std::move(read);
}

std::string MemberReader::Label(const char* name) const
{
    return mGroup.empty() ? std::string(name) : std::string(mGroup) + "." + name;
}

void MemberReader::operator()(const char* name, float& value) { Check(name, value, NoRange{}); }
void MemberReader::operator()(const char* name, int32_t& value) { Check(name, value, NoRange{}); }
void MemberReader::operator()(const char* name, bool& value) { Check(name, value, NoRange{}); }
void MemberReader::operator()(const char* name, std::string& value) { Check(name, value, NoRange{}); }
void MemberReader::operator()(const char* name, std::vector<int32_t>& value) { Check(name, value, NoRange{}); }
void MemberReader::operator()(const char* name, float& value, const ValueRange<float>& range) { Check(name, value, range); }
void MemberReader::operator()(const char* name, int32_t& value, const ValueRange<int32_t>& range) { Check(name, value, range); }
void MemberReader::operator()(const char* name, std::vector<int32_t>& value, const ListRange& range) { Check(name, value, range); }

} // namespace JsonValue
