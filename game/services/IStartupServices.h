// IStartupServices — the services the start-up starts a tenth of a second after the cloud: the ad orchestration
// and the attribution service. Each is built elsewhere and connects here; until then each start is a log line.
#pragma once
#include <string_view>
#include "engine/Log.h"

class IStartupServices {
public:
    virtual ~IStartupServices() = default;

    // The ad orchestration with the mediation SDK's application key (and the user-property tracker it reports to).
    virtual void InitializeAds(std::string_view applicationKey)
    {
        Log::Info("GameInitialManager: no ad orchestration in this build; key '", applicationKey, "' unused");
    }
    // The attribution service with its developer key.
    virtual void InitAttribution(std::string_view /*devKey*/)
    {
        Log::Info("GameInitialManager: no attribution service in this build");
    }
};
