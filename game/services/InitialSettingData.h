// InitialSettingData — the build's own settings (resources/BuildSetting.json): the keys and switches the ad
// adapter and the attribution service start with. A key that is absent keeps its default; unknown keys are
// ignored; a key of the wrong type keeps its default with one warning.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct InitialSettingData {
    std::string mediation_android_key;          // the ad mediation SDK's application key
    std::string mediation_ios_key;              // the iOS build's; unused here
    bool is_banner_active = true;
    bool is_intertitial_reward_active = true;   // the rewarded-video unit waits for the first interstitial request
    std::string attribution_dev_key;
    std::string attribution_ios_app_id;         // unused here
    bool enable_attribution = true;             // unused: the attribution service always starts
    bool enable_log_analytics = true;           // switches the gated logger and the start-up's own lines
    std::string ios_team_developer_id;          // unused here
    // Cross-promotion of the maker's other apps: off unless the build asks for it, since no screen offers it.
    bool enable_cross_promotion = false;
    std::string cross_promotion_android_key;    // the app's cross-promotion secret key
    std::string cross_promotion_ios_key;

    // The record of a settings text, or nothing when the text is not a JSON object; `error` then says why, worded
    // to follow "the settings file".
    static std::optional<InitialSettingData> FromJson(std::string_view text, std::string& error);
};
