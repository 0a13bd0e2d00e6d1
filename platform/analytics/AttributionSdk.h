// AttributionSdk — the install-attribution SDK: configured with a developer key and the app's id, started, then
// sent rich events (a name and text parameters). Sending before the start raises, as the SDK does. The stand-in
// writes the events to "attribution.jsonl"; the conversion data it is asked for never arrives (there is no
// install campaign on a desktop).
#pragma once
#include <string>
#include <string_view>
#include "platform/analytics/AnalyticValue.h"

namespace AttributionSdk {
inline constexpr const char* DESTINATION = "attribution";
// The reserved names of the open-session event.
inline constexpr const char* EVENT_OPEN_SESSION = "open_session";
inline constexpr const char* PARAM_COUNT = "count";

void SetDevKey(std::string_view key);
void SetAppId(std::string_view appId);
void Start(std::string_view devKey);
bool IsStarted();
void GetConversionData(std::string_view objectName);     // where the answer would go; none comes
void ReportLaunch();
void SendEvent(std::string_view name, const TextParams& parameters);   // throws std::logic_error before Start
void ResetForTest();
}
