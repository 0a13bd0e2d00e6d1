/*
 * Checks names, then turns cloud events and user properties into AnalyticsPipe submissions marked
 * for upload. Both kinds share one destination, a property travelling as an event with text
 * parameters. The atomic switch starts off, and calls made before it is on are discarded, not kept
 * for later.
 */
#include "platform/analytics/CloudAnalytics.h"

#include <atomic>
#include <cctype>
#include <stdexcept>
#include "platform/analytics/AnalyticsPipe.h"

namespace {

std::atomic<bool> sEnabled{false};

void CheckName(std::string_view kind, std::string_view name)
{
    // The empty test must come first, as it guards name[0]. The cast matters because isalpha is
    // undefined for negative char values. 40 characters pass, 41 throw.
    if (name.empty() || name.size() > CloudAnalytics::MAX_NAME_LENGTH || !std::isalpha(static_cast<unsigned char>(name[0])))
        throw std::invalid_argument(std::string(kind) + " name '" + std::string(name) + "' is not valid");
}

} // namespace

void CloudAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { sEnabled = enabled; }

bool CloudAnalytics::IsCollectionEnabled() { return sEnabled; }

void CloudAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void CloudAnalytics::LogEvent(std::string_view name, const std::vector<CloudParameter>& parameters)
{
    // Names are checked before the switch, so a bad one throws even while collection is off.
    CheckName("event", name);
    for (const CloudParameter& parameter : parameters) CheckName("parameter", parameter.name);
    if (!sEnabled) return;
    AnalyticParams params;
    params.reserve(parameters.size());
    for (const CloudParameter& parameter : parameters)
        params.emplace_back(parameter.name, std::visit([](const auto& v) { return AnalyticValue(v); }, parameter.value));
    AnalyticsPipe::Shared().Submit(DESTINATION, name, std::move(params), true);
}

void CloudAnalytics::SetUserProperty(std::string_view name, std::string_view value)
{
    CheckName("user property", name);
    if (!sEnabled) return;
    AnalyticsPipe::Shared().Submit(DESTINATION, USER_PROPERTY_EVENT,
                                   TextParams{{"name", std::string(name)}, {"value", std::string(value)}}, true);
}
