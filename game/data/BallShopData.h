// BallShopData — the ball list text's root: {"Balls": [ball, …]}.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "game/data/BallShopInfo.h"

struct BallShopData {
    BallShopInfoList Balls;

    // Nothing, with one log line naming `context`, when the text is not JSON, not an object or has no "Balls"
    // array. A ball that is not an object is skipped and logged.
    static std::optional<BallShopData> FromJson(std::string_view text, std::string_view context = "BallShopData");
    static std::string ToJson(const BallShopData& data);
};
