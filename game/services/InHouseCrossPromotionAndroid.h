// InHouseCrossPromotionAndroid — the provider that talks to the maker's native cross-promotion plugin through
// the native bridge: the plugin's static methods take the activation, the advertising identifier, the secret
// key and the show requests; its answers come back as messages to the helper's LogEvent, not through this class.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "game/services/InHouseCrossPromotionProvider.h"

class InHouseCrossPromotionHelper;
class NativeClass;
struct NativeResult;

class InHouseCrossPromotionAndroid : public InHouseCrossPromotionProvider {
public:
    static constexpr std::string_view NAME = "CrossPromotion";
    static constexpr std::string_view PackageClassName = "com.nolvari.inhouseads2.InHouseAdsPlugin";
    static constexpr double INITIALIZE_WAIT = 1.0;      // seconds of game time the initialisation routine lasts

    // The helper answers the advertising identifier and the secret key when the plugin is initialised.
    explicit InHouseCrossPromotionAndroid(const InHouseCrossPromotionHelper& helper);
    ~InHouseCrossPromotionAndroid() override;

    std::string Name() const override { return std::string(NAME); }
    bool ActiveHost(const std::string& params) override;
    // Sends the identifier and the key; a bridge error is logged and swallowed, and the provider counts as
    // initialised all the same (the plugin reports its own state in its messages).
    Routine Initialize() override;
    void OnApplicationPaused(bool /*isPaused*/) override {}
    void OnEnabled() override {}
    bool ShowInterstitial() override { return CallPlugin("ShowIntertitialAds", {}); }
    bool ShowRewardVideo() override { return CallPlugin("ShowRewardAds", {}); }
    bool ShowBanner() override { return CallPlugin("ShowBannerAds", {}); }
    bool IsInterstitialReady() const override { return initialized; }
    bool IsRewardVideoReady() const override { return initialized; }

private:
    // False, with a log line, when the plugin is missing or its method failed.
    bool CallPlugin(std::string_view method, std::vector<std::string> args);

    const InHouseCrossPromotionHelper& mHelper;
    std::shared_ptr<NativeClass> mPlugin;     // null when the build has no plugin
    bool initialized = false;
};
