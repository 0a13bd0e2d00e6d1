#include "game/data/BallShopData.h"

#include "engine/Log.h"
#include "game/data/RecordJson.h"

std::optional<BallShopData> BallShopData::FromJson(std::string_view text, std::string_view context)
{
    RecordJson::Json root;
    std::string error;
    if (!RecordJson::Parse(text, root, error)) {
        Log::Warning(context, ": the ball list is not JSON: ", error);
        return std::nullopt;
    }
    if (!root.is_object()) {
        Log::Warning(context, ": the ball list should be an object, not ", RecordJson::Describe(root));
        return std::nullopt;
    }
    const auto balls = root.find("Balls");
    if (balls == root.end() || !balls->is_array()) {
        Log::Warning(context, ": the ball list has no \"Balls\" array",
                     balls == root.end() ? std::string() : ", only " + RecordJson::Describe(*balls));
        return std::nullopt;
    }
    BallShopData data;
    data.Balls.reserve(balls->size());
    bool clean = true;
    for (const RecordJson::Json& value : *balls)
        if (BallShopInfoPtr ball = BallShopInfo::FromJsonValue(value, context, clean)) data.Balls.push_back(std::move(ball));
    return data;
}

std::string BallShopData::ToJson(const BallShopData& data)
{
    RecordJson::Json list = RecordJson::Json::array();
    for (const BallShopInfoPtr& ball : data.Balls)
        if (ball) list.push_back(BallShopInfo::ToJsonValue(*ball));
    RecordJson::Json root = RecordJson::Json::object();
    root["Balls"] = std::move(list);
    return RecordJson::Dump(root);
}
