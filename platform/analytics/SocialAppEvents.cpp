/*
 * Queues a social event for its local file only, treating null parameters as none.
 */
#include "platform/analytics/SocialAppEvents.h"

#include "platform/analytics/AnalyticsPipe.h"

void SocialAppEvents::LogAppEvent(std::string_view name, double valueToSum, const AnalyticParams* parameters)
{
    AnalyticsPipe::Shared().Submit(DESTINATION, name, parameters ? *parameters : AnalyticParams{}, false, "value", valueToSum);
}
