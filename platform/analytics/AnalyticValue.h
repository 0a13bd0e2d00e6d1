// AnalyticValue — one parameter value of an analytics event and the parameter list the destinations take. The
// game's values are text or 32-bit integers; the wider kinds exist because the cloud destination adapts them
// differently. A list keeps the order the caller built it in: the event dump and every file show it so.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>
#include <nlohmann/json_fwd.hpp>

using AnalyticValue = std::variant<std::string, int32_t, int64_t, float, double>;
using AnalyticParams = std::vector<std::pair<std::string, AnalyticValue>>;
// What the attribution SDK and the cloud's user properties take: text only.
using TextParams = std::vector<std::pair<std::string, std::string>>;

namespace AnalyticValues {
// The value's text form: integers in decimal, floating values in their shortest exact decimal form.
std::string ToText(const AnalyticValue& value);
nlohmann::ordered_json ToJson(const AnalyticValue& value);
nlohmann::ordered_json ToJson(const AnalyticParams& params);
nlohmann::ordered_json ToJson(const TextParams& params);
}
