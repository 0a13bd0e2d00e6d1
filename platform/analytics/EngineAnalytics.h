// EngineAnalytics — the engine's own analytics service: custom events with their parameters as given. The
// stand-in writes them to "engine.jsonl" and, with a collector set, posts them there.
#pragma once
#include <string_view>
#include "platform/analytics/AnalyticValue.h"

namespace EngineAnalytics {
inline constexpr const char* DESTINATION = "engine";
void CustomEvent(std::string_view name, const AnalyticParams* params);
}
