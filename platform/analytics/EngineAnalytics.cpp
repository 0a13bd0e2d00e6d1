/*
 * Queues an engine event for file and collector, treating null parameters as none.
 */
#include "platform/analytics/EngineAnalytics.h"

#include "platform/analytics/AnalyticsPipe.h"

void EngineAnalytics::CustomEvent(std::string_view name, const AnalyticParams* params)
{
    AnalyticsPipe::Shared().Submit(DESTINATION, name, params ? *params : AnalyticParams{}, true);
}
