/*
 * Reads the ball list from JSON text and writes it back, leaving the single balls to BallShopInfo.
 * A fault in the outer shape logs a warning with the caller's context and gives no list at all,
 * while a ball that comes back null is left out and the rest keep their order. An empty "Balls"
 * array is a valid, empty list.
 */
#include "game/data/BallShopData.h"

#include "engine/JsonValue.h"
#include "engine/Log.h"

std::optional<BallShopData> BallShopData::FromJson(std::string_view text, std::string_view context)
{
    std::string error;
    const std::optional<JsonValue::Json> root = JsonValue::Parse(text, error);
    if (!root) {
        Log::Warning(context, ": the ball list ", error);
        return std::nullopt;
    }
    if (!root->is_object()) {
        Log::Warning(context, ": the ball list should be an object, not ", JsonValue::Describe(*root));
        return std::nullopt;
    }
    const auto balls = root->find("Balls");
    // The end test comes first because the iterator must not be dereferenced when the key is
    // absent.
    if (balls == root->end() || !balls->is_array()) {
        Log::Warning(context, ": the ball list has no \"Balls\" array",
                     balls == root->end() ? std::string() : ", only " + JsonValue::Describe(*balls));
        return std::nullopt;
    }
    BallShopData data;
    data.Balls.reserve(balls->size());
    bool clean = true;
    for (const JsonValue::Json& value : *balls)
        if (BallShopInfoPtr ball = BallShopInfo::FromJsonValue(value, context, clean)) data.Balls.push_back(std::move(ball));
    return data;
}

std::string BallShopData::ToJson(const BallShopData& data)
{
    JsonValue::Json list = JsonValue::Json::array();
    // Null entries are skipped, so the written array can be shorter than data.Balls.
    for (const BallShopInfoPtr& ball : data.Balls)
        if (ball) list.push_back(BallShopInfo::ToJsonValue(*ball));
    JsonValue::Json root = JsonValue::Json::object();
    root["Balls"] = std::move(list);
    return JsonValue::Dump(root);
}
