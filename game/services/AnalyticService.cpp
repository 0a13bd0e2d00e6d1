/*
 * Sends one event to each destination that AnalyticModule::Destinations gives for its type, in
 * that order. LogEvent passes the same name and parameter pointer to one sender per destination,
 * and each sender converts them to what its SDK takes. The pointer may be null, meaning an event
 * without parameters. The cloud and attribution senders first check that their service is ready
 * and otherwise drop the event; nothing is queued for later. Those two and the social sender catch
 * standard exceptions, so the destinations after them still get the event.
 */
#include "game/services/AnalyticService.h"

#include <exception>
#include "engine/Log.h"
#include "game/config/CloudServicesManager.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/CloudAnalytics.h"
#include "platform/analytics/EngineAnalytics.h"
#include "platform/analytics/SocialAppEvents.h"

namespace {

// The parentheses matter: with braces this would be a string of two characters instead of 72
// asterisks.
const std::string RULE(72, '*');

} // namespace

void AnalyticService::LogEvent(std::string_view customEventName, const AnalyticParams* eventData, ANALYTIC_MODULE type)
{
    // Switching analytics off also silences the dump. With it on, the dump is written before any
    // send, so an event in the log is no proof that a destination took it.
    if (!isEnableAnalytics) return;
    if (isShowDebugLog)   // whole lines as they are: no formatting stream on the way to the log
        for (const std::string& line : EventDump(customEventName, eventData)) Log::Write(LogSeverity::INFO, line);
    for (const ANALYTIC_DESTINATION destination : AnalyticModule::Destinations(type)) {
        switch (destination) {
        case ANALYTIC_DESTINATION::ENGINE: EngineLogEvent(customEventName, eventData); break;
        case ANALYTIC_DESTINATION::CLOUD: CloudLogEvent(customEventName, eventData); break;
        case ANALYTIC_DESTINATION::SOCIAL: SocialLogEvent(customEventName, eventData); break;
        case ANALYTIC_DESTINATION::ATTRIBUTION: AttributionLogEvent(customEventName, eventData); break;
        }
    }
}

std::vector<std::string> AnalyticService::EventDump(std::string_view name, const AnalyticParams* params)
{
    // Null and empty parameters give the name line alone; two parameters give five lines: the
    // name, a rule, the two parameters and a rule.
    std::vector<std::string> lines;
    lines.push_back("==========EVENT NAME: " + std::string(name) + "=========");
    if (params && !params->empty()) {
        lines.push_back(RULE);
        for (const auto& [key, value] : *params)
            lines.push_back("PARA NAME: " + key + " - PARA VALUE: " + AnalyticValues::ToText(value));
        lines.push_back(RULE);
    }
    return lines;
}

std::string AnalyticService::ValidateEventName(std::string_view name)
{
    // Works on a copy and replaces only these two characters: "song-start now" becomes
    // "song_start_now". Length and other characters are left as they are.
    std::string clean(name);
    for (char& c : clean)
        if (c == ' ' || c == '-') c = '_';
    return clean;
}

void AnalyticService::EngineLogEvent(std::string_view name, const AnalyticParams* params)
{
    EngineAnalytics::CustomEvent(name, params);
}

void AnalyticService::CloudLogEvent(std::string_view name, const AnalyticParams* params)
{
    // The validity test comes first, so Instance() is not called when there is no instance.
    if (!CloudServicesManager::IsInstanceValid() || !CloudServicesManager::Instance()->IsAnalyticInitSuccess()) return;
    try {
        const std::string eventName = ValidateEventName(name);
        if (!params || params->empty()) {
            CloudAnalytics::LogEvent(eventName);
            return;
        }
        std::vector<CloudParameter> parameters;
        parameters.reserve(params->size());
        for (const auto& [key, value] : *params) {
            CloudParameter parameter{ValidateEventName(key), std::string()};
            // get_if matches the exact type held, so a 32-bit integer fails the int64_t test and
            // falls through to the text branch. A float is widened to double.
            if (const int64_t* wide = std::get_if<int64_t>(&value)) parameter.value = *wide;
            else if (const double* real = std::get_if<double>(&value)) parameter.value = *real;
            else if (const float* single = std::get_if<float>(&value)) parameter.value = static_cast<double>(*single);
            else parameter.value = AnalyticValues::ToText(value);      // 32-bit integers go as text, as they always did
            parameters.push_back(std::move(parameter));
        }
        CloudAnalytics::LogEvent(eventName, parameters);
    } catch (const std::exception& e) {
        Log::Error("AnalyticService: the cloud analytics did not take '", name, "': ", e.what());
    }
}

void AnalyticService::SocialLogEvent(std::string_view name, const AnalyticParams* params)
{
    try {
        SocialAppEvents::LogAppEvent(name, 1.0, params);
    } catch (const std::exception&) {
        // The social SDK's failures are not worth a line: its events are a courtesy to the network.
    }
}

void AnalyticService::AttributionLogEvent(std::string_view name, const AnalyticParams* params)
{
    if (!isInitAttributionSuccess) return;
    try {
        if (params) {
            // The list is a member reused between events, so it has to be emptied first, or the
            // previous event's parameters would go out again. Calls must not overlap, since they
            // share it.
            paraConvert.clear();
            for (const auto& [key, value] : *params) paraConvert.emplace_back(key, AnalyticValues::ToText(value));
            AttributionSdk::SendEvent(name, paraConvert);
        } else {
            AttributionSdk::SendEvent(name, TextParams{{"test", "test"}});
        }
    } catch (const std::exception& e) {
        Log::Error("AnalyticService: the attribution service did not take '", name, "': ", e.what());
    }
}
