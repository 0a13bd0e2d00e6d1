/*
 * Turns analytics values and parameter lists into text or ordered JSON, visiting the variant so
 * that numbers stay numbers in JSON.
 */
#include "platform/analytics/AnalyticValue.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace {

template <typename T> std::string Shortest(T value)
{
    // The longest case, a double, needs 24 characters, so the conversion cannot run out of room
    // and its error code is not examined.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

} // namespace

std::string AnalyticValues::ToText(const AnalyticValue& value)
{
    return std::visit([](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) return v;
        else return Shortest(v);
    }, value);
}

nlohmann::ordered_json AnalyticValues::ToJson(const AnalyticValue& value)
{
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

nlohmann::ordered_json AnalyticValues::ToJson(const AnalyticParams& params)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A repeated key keeps its first place in the order but takes the last value.
    for (const auto& [key, value] : params) object[key] = ToJson(value);
    return object;
}

nlohmann::ordered_json AnalyticValues::ToJson(const TextParams& params)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) object[key] = value;
    return object;
}
