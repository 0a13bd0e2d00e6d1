/*
 * Moves single record members between C++ values and JSON. Each public ReadMember overload
 * forwards to one template, which looks the member up, hands it to the ReadValue overload for its
 * type and, on a mismatch, logs the wanted type next to a shortened copy of what was found.
 * Incoming text is measured for nesting before the parser sees it, and outgoing text has bad UTF-8
 * replaced. No state is held between calls, so they can come in any order.
 */
#include "game/data/RecordJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include "engine/JsonValue.h"
#include "engine/Log.h"

namespace {

bool ReadValue(const RecordJson::Json& j, float& out) { return JsonValue::Read(j, out); }
bool ReadValue(const RecordJson::Json& j, int32_t& out) { return JsonValue::Read(j, out); }
bool ReadValue(const RecordJson::Json& j, bool& out) { return JsonValue::Read(j, out); }

// `out` is assigned only once the type is known to fit, so a number or an object leaves the
// caller's default in place.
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

// Picked by the type of the member being read; the argument's value is ignored.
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
    // Without a precision, to_chars writes the fewest digits that identify this float. It adds no
    // terminator, so the end of the text is taken from written.ptr.
    const auto written = std::to_chars(text, text + sizeof(text), value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
    // JSON has no infinity or NaN, and the library would dump either as null; 0.0 is stored
    // instead.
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
    // The type name and the text of a null are both "null", so the general form would read "null
    // null".
    if (value.is_null()) return "null";
    constexpr size_t MAX_TEXT = 60;
    std::string text = Dump(value);
    // The cap counts bytes: a 200-byte dump becomes its first 57 bytes and three dots, 60 in all.
    if (text.size() > MAX_TEXT) text = text.substr(0, MAX_TEXT - 3) + "...";
    return std::string(value.type_name()) + " " + text;
}

bool RecordJson::IsShallow(std::string_view text, int maxDepth) { return JsonValue::IsShallow(text, maxDepth); }

bool RecordJson::Parse(std::string_view text, Json& out, std::string& error)
{
    // Measured on the raw text, so deep nesting is turned away before a tree is built.
    if (!IsShallow(text)) {
        error = "nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return false;
    }
    try {
        // When parse throws, the assignment never happens and `out` keeps what it held.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        // The library's tag ("[json.exception.parse_error.101] ") means nothing to whoever reads the reason.
        const std::string_view what = e.what();
        const size_t tag = what.starts_with('[') ? what.find("] ") : std::string_view::npos;
        // The cut lands two characters past the start of "] "; a message without the tag is kept
        // whole.
        error = tag == std::string_view::npos ? what : what.substr(tag + 2);
        return false;
    }
}
