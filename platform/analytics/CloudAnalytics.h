// CloudAnalytics — the cloud SDK's analytics module: events with typed parameters (integer, floating point,
// text) and user properties. Like the SDK it stands in for, it raises on a name it cannot take (empty, longer
// than 40 characters, or not a letter first), and records nothing until collection is switched on. The stand-in
// writes to "cloud.jsonl" and, with a collector set, posts there too.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct CloudParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

namespace CloudAnalytics {
inline constexpr const char* DESTINATION = "cloud";
inline constexpr size_t MAX_NAME_LENGTH = 40;
inline constexpr const char* USER_PROPERTY_EVENT = "user_property";   // how a set property shows in the file

void SetAnalyticsCollectionEnabled(bool enabled);
bool IsCollectionEnabled();
void LogEvent(std::string_view name);                                          // throws std::invalid_argument
void LogEvent(std::string_view name, const std::vector<CloudParameter>& parameters);
void SetUserProperty(std::string_view name, std::string_view value);           // throws std::invalid_argument

// How an asynchronous request ended.
enum class TaskStatus : int32_t { COMPLETED, FAULTED, CANCELED };
// This installation's analytics instance id, answered on a background thread as the SDK's task does. The stand-in
// has no server: its id is made once per run, 32 hexadecimal digits.
void GetAnalyticsInstanceIdAsync(std::function<void(TaskStatus status, std::string id)> done);
// Tests: how the next requests end (a fault or a cancellation answers an empty id); `id` empty keeps the made one.
void SetInstanceIdResult(TaskStatus status, std::string id = {});
}
