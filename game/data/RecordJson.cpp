#include "game/data/RecordJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include "engine/Log.h"

namespace {

bool ReadValue(const RecordJson::Json& j, float& out)
{
    if (!j.is_number()) return false;
    const double value = j.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

bool ReadValue(const RecordJson::Json& j, int32_t& out)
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

bool ReadValue(const RecordJson::Json& j, bool& out)
{
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool ReadValue(const RecordJson::Json& j, std::string& out)
{
    // A text written as null (as other tools write an unset text) is an absent text here: empty.
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

const char* Expected(float) { return "a number within float range"; }
const char* Expected(int32_t) { return "a 32-bit integer"; }
const char* Expected(bool) { return "true or false"; }
const char* Expected(const std::string&) { return "a string"; }

template <typename T>
bool Read(const RecordJson::Json& object, const char* name, T& value, std::string_view context)
{
    const auto member = object.find(name);
    if (member == object.end()) return true;
    if (ReadValue(*member, value)) return true;
    Log::Warning(context, ": ", name, " should be ", Expected(value), ", not ", RecordJson::Describe(*member),
                 "; keeping its default");
    return false;
}

} // namespace

RecordJson::Json RecordJson::Value(float value)
{
    // Widened as it stands, 0.35f would print as 0.3499999940395355; this prints 0.35 and still round-trips.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
    return std::isfinite(widened) ? Json(widened) : Json(0.0);
}

bool RecordJson::ReadMember(const Json& object, const char* name, float& value, std::string_view context)
{
    return Read(object, name, value, context);
}

bool RecordJson::ReadMember(const Json& object, const char* name, int32_t& value, std::string_view context)
{
    return Read(object, name, value, context);
}

bool RecordJson::ReadMember(const Json& object, const char* name, bool& value, std::string_view context)
{
    return Read(object, name, value, context);
}

bool RecordJson::ReadMember(const Json& object, const char* name, std::string& value, std::string_view context)
{
    return Read(object, name, value, context);
}

std::string RecordJson::Dump(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string RecordJson::Describe(const Json& value)
{
    if (value.is_null()) return "null";
    constexpr size_t MAX_TEXT = 60;
    std::string text = Dump(value);
    if (text.size() > MAX_TEXT) text = text.substr(0, MAX_TEXT - 3) + "...";
    return std::string(value.type_name()) + " " + text;
}

bool RecordJson::IsShallow(std::string_view text, int maxDepth)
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

bool RecordJson::Parse(std::string_view text, Json& out, std::string& error)
{
    if (!IsShallow(text)) {
        error = "nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}
