#include "game/data/BallShopInfo.h"

#include "engine/Log.h"
#include "game/data/RecordJson.h"

namespace {

template <typename B, typename V> void VisitFields(B& b, V&& v)
{
    v("ID", b.ID);
    v("Style", b.Style);
    v("Locked", b.Locked);
}

} // namespace

BallShopInfoPtr BallShopInfo::FromJsonValue(const nlohmann::ordered_json& value, std::string_view context, bool& clean)
{
    if (!value.is_object()) {
        Log::Warning(context, ": a ball should be an object, not ", RecordJson::Describe(value), "; skipping it");
        clean = false;
        return nullptr;
    }
    auto ball = std::make_shared<BallShopInfo>();
    VisitFields(*ball, [&](const char* name, auto& field) {
        if (!RecordJson::ReadMember(value, name, field, context)) clean = false;
    });
    return ball;
}

nlohmann::ordered_json BallShopInfo::ToJsonValue(const BallShopInfo& ball)
{
    RecordJson::Json object = RecordJson::Json::object();
    VisitFields(ball, [&](const char* name, const auto& field) { object[name] = RecordJson::Value(field); });
    return object;
}
