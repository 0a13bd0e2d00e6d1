#include "engine/JsonValue.h"

#include <cmath>
#include <limits>

namespace JsonValue {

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

} // namespace JsonValue
