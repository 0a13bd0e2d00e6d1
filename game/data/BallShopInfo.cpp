/*
 * Turns a ball record into a JSON object and back through one shared field walk, so reading and
 * writing agree on the member names.
 */
#include "game/data/BallShopInfo.h"

#include "engine/JsonValue.h"
#include "engine/Log.h"

namespace {

template <typename B, typename V> void VisitFields(B& b, V&& v)
{
    v("ID", b.ID);
    v("Style", b.Style);
    v("Locked", b.Locked);
}

} // namespace

BallShopInfoPtr BallShopInfo::FromJsonValue(const JsonValue::Json& value, std::string_view context, bool& clean)
{
    if (!value.is_object()) {
        Log::Warning(context, ": a ball should be an object, not ", JsonValue::Describe(value), "; skipping it");
        clean = false;
        return nullptr;
    }
    auto ball = std::make_shared<BallShopInfo>();
    JsonValue::MemberReader members(value, context);
    VisitFields(*ball, members);
    // Set only to false: one flag can run through a whole list, and a good ball must not hide an
    // earlier bad one.
    if (!members.IsClean()) clean = false;
    return ball;
}

JsonValue::Json BallShopInfo::ToJsonValue(const BallShopInfo& ball)
{
    JsonValue::MemberWriter members;
    VisitFields(ball, members);
    return members.Take();
}
