// IAdOrchestrator — what the session asks of the ad orchestration: whether a rewarded video can be offered,
// showing one for a reward, and showing interstitials. AdHelper implements it; the session decides when an ad is
// due and what a watched video is worth. Every callback runs on the main thread, and may be empty.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include "game/session/RewardType.h"

// What triggered an ad, as the analytics "ClickType" texts name it.
enum class ClickShowAdsType : int32_t {
    IntertitialAds = 0,
    RewardVideoAds = 1,
    NoRewardCallIntertitial = 2,
};

constexpr std::string_view ClickShowAdsTypeText(ClickShowAdsType type)
{
    switch (type) {
    case ClickShowAdsType::IntertitialAds: return "Intertitial";
    case ClickShowAdsType::RewardVideoAds: return "RewardAds";
    case ClickShowAdsType::NoRewardCallIntertitial: return "NoRewardCallIntertitial";
    }
    return {};
}

class IAdOrchestrator {
public:
    using Callback = std::function<void()>;

    virtual ~IAdOrchestrator() = default;

    virtual bool RewardVideoAvailable() const = 0;
    // `onWatched` runs once when the video has earned its reward; `onFailed` when it could not be shown.
    virtual void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) = 0;
    // `successCallback` runs when the interstitial closes, `failCallback` when none could be shown.
    virtual void ShowInterstitial(Callback successCallback, Callback failCallback,
                                  ClickShowAdsType clickShowAdsType) = 0;
    virtual void ShowInterstitialWithNextProvider() = 0;
};
