// IConsoleAds — what the console's ad commands ask of the ad orchestration: start it, show an interstitial, a
// rewarded video, a banner. The ad orchestration connects here (GMCommand::SetAds); until it does, NoConsoleAds
// answers as an orchestration with no provider would.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include "game/core/Development.h"
#include "game/session/IAdOrchestrator.h"
#include "game/session/RewardType.h"

class IConsoleAds {
public:
    using Callback = std::function<void()>;
    virtual ~IConsoleAds() = default;

    virtual void Initialize(std::string_view appKey) = 0;      // a no-op once initialised
    virtual void ShowInterstitial(Callback success, Callback fail, ClickShowAdsType clickShowAdsType) = 0;
    virtual void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) = 0;
    virtual void ShowBannerAds(RewardType type, bool bottom, Callback onWatched, Callback onFailed) = 0;
};

// No provider is there: the requests are logged and no callback runs.
class NoConsoleAds : public IConsoleAds {
public:
    void Initialize(std::string_view appKey) override
    {
        Development::Log(std::string("Ads - no ad orchestration in this build; key '") + std::string(appKey) + "' unused");
    }
    void ShowInterstitial(Callback, Callback, ClickShowAdsType) override
    {
        Development::Log("Ads - There is no interstitial provider");
    }
    void ShowRewardVideo(RewardType, Callback, Callback) override
    {
        Development::Log("Ads - There is no rewarded video provider");
    }
    void ShowBannerAds(RewardType, bool, Callback, Callback) override {}
};
