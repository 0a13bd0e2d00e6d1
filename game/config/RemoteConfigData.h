// RemoteConfigData — every remotely tunable value, one group each, with its JSON text form.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "engine/ValueRange.h"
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
    // ignored, a member of the wrong type or outside its sensible range keeps its default and is logged, naming
    // its key. A text that is not a JSON object gives nothing, with one log line saying why; the caller keeps
    // the values it has.
    static std::optional<RemoteConfigData> FromJson(std::string_view text);

    // The sensible range of a tuning value named as in the text ("Difficult.BallAlignmentDuration"), for records
    // that carry their own copy of it (a song's overrides). The name must be a float or an integer value.
    static ValueRange<float> FloatRange(std::string_view key);
    static ValueRange<int32_t> IntRange(std::string_view key);
};
