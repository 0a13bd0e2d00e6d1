/*
 * Turns a settings text into a record in two stages: a text that does not parse, or whose root is
 * not an object, is refused with a reason, and after that the record is filled field by field over
 * its defaults.
 */
#include "game/services/InitialSettingData.h"

#include "engine/JsonValue.h"

std::optional<InitialSettingData> InitialSettingData::FromJson(std::string_view text, std::string& error)
{
    const std::optional<JsonValue::Json> root = JsonValue::Parse(text, error);
    if (!root) return std::nullopt;
    if (!root->is_object()) {
        // Begins with a verb because the caller puts the subject in front: a text holding a list
        // reads "is a JSON array, not an object".
        error = std::string("is a JSON ") + root->type_name() + ", not an object";
        return std::nullopt;
    }
    InitialSettingData data;
    JsonValue::MemberReader read(*root, "InitialSettingData");
    read("mediation_android_key", data.mediation_android_key);
    read("mediation_ios_key", data.mediation_ios_key);
    read("is_banner_active", data.is_banner_active);
    read("is_intertitial_reward_active", data.is_intertitial_reward_active);
    read("attribution_dev_key", data.attribution_dev_key);
    read("attribution_ios_app_id", data.attribution_ios_app_id);
    read("enable_attribution", data.enable_attribution);
    read("enable_log_analytics", data.enable_log_analytics);
    read("ios_team_developer_id", data.ios_team_developer_id);
    read("enable_cross_promotion", data.enable_cross_promotion);
    read("cross_promotion_android_key", data.cross_promotion_android_key);
    read("cross_promotion_ios_key", data.cross_promotion_ios_key);
    return data;
}
