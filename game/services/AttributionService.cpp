/*
 * Brings up the attribution SDK in order (keys, start, conversion data, launch report) and then
 * lets AnalyticService send to it. If a step before that throws, the error is logged and the flag
 * is not set.
 */
#include "game/services/AttributionService.h"

#include <exception>
#include "engine/Log.h"
#include "game/services/AnalyticService.h"
#include "platform/analytics/AttributionSdk.h"

void AttributionService::Init(std::string_view devKey, std::string_view appId)
{
    try {
        AttributionSdk::SetDevKey(devKey);
        AttributionSdk::SetAppId(appId);
        AttributionSdk::Start(devKey);
        AttributionSdk::GetConversionData(CONVERSION_DATA_OBJECT);
        AttributionSdk::ReportLaunch();
        // Set before the open-session event, so a failure in that send leaves attribution switched
        // on.
        AnalyticService::Instance()->SetInitAttributionSuccess(true);
        AttributionSdk::SendEvent(AttributionSdk::EVENT_OPEN_SESSION, TextParams{{AttributionSdk::PARAM_COUNT, "1"}});
    } catch (const std::exception& e) {
        Log::Error("AttributionService: the attribution SDK did not start: ", e.what());
    }
}
