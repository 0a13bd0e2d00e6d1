// AttributionService — starts the install-attribution SDK with the build's developer key and reports the app's
// launch and its open-session event; from then on AnalyticService may send attribution events.
#pragma once
#include <string>
#include <string_view>
#include "game/core/Singleton.h"

class AttributionService : public RecordedInstance<AttributionService> {
public:
    static constexpr std::string_view NO_INSTANCE_LOG = "InterstitialManager instance is null, is this an error?";
    static constexpr const char* CONVERSION_DATA_OBJECT = "StartUp";

    // `devKey`: attribution_dev_key of the start-up settings; `appId`: the application's bundle identifier.
    void Init(std::string_view devKey, std::string_view appId);
};
