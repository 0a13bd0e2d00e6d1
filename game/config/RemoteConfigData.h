// RemoteConfigData — every remotely tunable value, one group each, with its JSON text form.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "game/config/ConfigAds.h"
#include "game/config/ConfigChallenge.h"
#include "game/config/ConfigDiamond.h"
#include "game/config/ConfigDifficult.h"
#include "game/config/ConfigGift.h"
#include "game/config/ConfigLife.h"
#include "game/config/ConfigLuckyEvent.h"
#include "game/config/ConfigObstacle.h"
#include "game/config/ConfigSuggestSong.h"
#include "game/config/GeneralConfig.h"

struct RemoteConfigData {
    ConfigAds Ads;
    ConfigDiamond Diamond;
    ConfigGift Gift;
    ConfigLife Life;
    ConfigSuggestSong SuggestSong;
    ConfigDifficult Difficult;
    ConfigObstacle Obstacle;
    ConfigChallenge Challenge;
    ConfigLuckyEvent LuckyEvent;
    GeneralConfig General;

    bool operator==(const RemoteConfigData&) const = default;

    // One JSON object of the group names, each an object of its field names, in declaration order.
    static std::string ToJson(const RemoteConfigData& data);

    // Reads the text form over the built-in defaults: a missing member keeps its default, an unknown one is
    // ignored, a member of the wrong type keeps its default and is logged. A text that is not a JSON object
    // gives nothing, with one log line saying why; the caller keeps the values it has.
    static std::optional<RemoteConfigData> FromJson(std::string_view text);
};
