// BallShopInfo — one ball skin of the shop: its identifier, its look and whether it is still locked. Records are
// shared: the ball catalogue, the profile and the shop cells hold the same record.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>

struct BallShopInfo {
    std::string ID;                    // the profile's BallID names the selected ball by it
    int32_t Style = 0;                 // index of the ball's object template
    bool Locked = false;

    bool operator==(const BallShopInfo&) const = default;

    // The JSON object form, as SongInfo's: a missing member keeps its default, `clean` turns false on a member of
    // the wrong type, nothing when `value` is not an object.
    static std::shared_ptr<BallShopInfo> FromJsonValue(const nlohmann::ordered_json& value, std::string_view context, bool& clean);
    static nlohmann::ordered_json ToJsonValue(const BallShopInfo& ball);
};

using BallShopInfoPtr = std::shared_ptr<BallShopInfo>;
using BallShopInfoList = std::vector<BallShopInfoPtr>;
using BallShopInfoListPtr = std::shared_ptr<BallShopInfoList>;
