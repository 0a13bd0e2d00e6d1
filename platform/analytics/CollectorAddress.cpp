/*
 * Picks the collector address and a log line explaining the choice. FromBuildAndEnvironment
 * gathers the two inputs and Resolve decides from its arguments alone, so it can be tested without
 * touching the process environment. An unusable address yields an empty url, not an error.
 */
#include "platform/analytics/CollectorAddress.h"

#include <cstdlib>
#include "AnalyticsBuildSettings.h"
#include "engine/web/WebAddress.h"

namespace {

bool IsHttp(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

} // namespace

CollectorAddress::Choice CollectorAddress::Resolve(const std::string& buildSetting,
                                                   const std::optional<std::string>& environment)
{
    const bool fromEnvironment = environment.has_value();
    // Presence decides, not content: a variable set to "" still beats the build's setting and
    // turns the collector off.
    const std::string url = fromEnvironment ? *environment : buildSetting;
    const std::string source = fromEnvironment ? std::string(ENVIRONMENT_VARIABLE) : std::string("the build's setting");
    if (url.empty()) return {"", "no collector address (" + source + " is empty): events stay in the local files"};
    if (!IsHttp(url) || url.find_first_of(" \t\r\n") != std::string::npos)
        return {"", "the collector address from " + source + " is not an http:// or https:// address; events stay in the local files"};
    return {url, "events also go to the collector " + WebAddress::Redacted(url) + " (from " + source + ")"};
}

CollectorAddress::Choice CollectorAddress::FromBuildAndEnvironment()
{
    const char* environment = std::getenv(ENVIRONMENT_VARIABLE);
    return Resolve(reinterpret_cast<const char*>(ANALYTICS_URL_BYTES),
                   environment ? std::optional<std::string>(environment) : std::nullopt);
}
