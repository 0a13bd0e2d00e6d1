// SocialAppEvents — the social-network SDK's app events: a name, a value to sum and the parameters. The stand-in
// writes them to "social.jsonl" (the value to sum as the line's "value").
#pragma once
#include <string_view>
#include "platform/analytics/AnalyticValue.h"

namespace SocialAppEvents {
inline constexpr const char* DESTINATION = "social";
void LogAppEvent(std::string_view name, double valueToSum, const AnalyticParams* parameters);
}
