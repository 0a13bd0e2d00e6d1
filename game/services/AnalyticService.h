// AnalyticService — the one way the game sends an analytics event: writes the event dump to the log, then hands the
// event to each destination of its module set in order, adapting the parameters to each (the cloud takes cleaned
// names and typed values, the attribution service text only). A destination that is not ready drops the event;
// an SDK's error is caught here and never reaches the caller.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "game/core/Singleton.h"
#include "game/services/AnalyticModule.h"
#include "platform/analytics/AnalyticValue.h"

class AnalyticService : public SingletonMono<AnalyticService> {
public:
    void LogEvent(std::string_view customEventName, const AnalyticParams* eventData, ANALYTIC_MODULE type);
    void LogEvent(std::string_view customEventName, const AnalyticParams& eventData, ANALYTIC_MODULE type)
    {
        LogEvent(customEventName, &eventData, type);
    }
    void LogEvent(std::string_view customEventName, ANALYTIC_MODULE type) { LogEvent(customEventName, nullptr, type); }

    bool IsInitAttributionSuccess() const { return isInitAttributionSuccess; }
    void SetInitAttributionSuccess(bool value) { isInitAttributionSuccess = value; }

    // The dump written before the send: the name line and, with parameters, one line per parameter between two
    // rules of asterisks.
    static std::vector<std::string> EventDump(std::string_view name, const AnalyticParams* params);
    // Blanks and hyphens become underscores: what the cloud service takes.
    static std::string ValidateEventName(std::string_view name);

    bool isShowDebugLog = true;
    bool isEnableAnalytics = true;

private:
    void EngineLogEvent(std::string_view name, const AnalyticParams* params);
    void CloudLogEvent(std::string_view name, const AnalyticParams* params);
    void SocialLogEvent(std::string_view name, const AnalyticParams* params);
    void AttributionLogEvent(std::string_view name, const AnalyticParams* params);

    bool isInitAttributionSuccess = false;
    TextParams paraConvert;
};
