// InHouseCrossPromotionProvider — one source of cross-promotions for InHouseCrossPromotionHelper: activates its
// host, initialises, shows the three formats and reports its events. The helper talks to providers only through
// this interface.
#pragma once
#include <string>
#include <string_view>
#include "engine/Notification.h"
#include "engine/Routine.h"

class InHouseCrossPromotionProvider {
public:
    virtual ~InHouseCrossPromotionProvider() = default;

    // Events, in the order the helper subscribes to them.
    Notification<> OnInitIntertitialAds;
    Notification<> OnInterstitialRequest;
    Notification<> OnInterstitialRequestFailed;
    Notification<> OnInterstitialRequestSuccess;
    Notification<> OnInterstitialShowSuccess;
    Notification<> OnInterstitialClosed;
    Notification<> OnInterstitialEnd;
    Notification<> OnInterstitialClicked;
    Notification<> OnInitRewardAds;
    Notification<> OnRewardVideoRequest;
    Notification<> OnRewardVideoShowSuccess;
    Notification<> OnRewardVideoClosed;
    Notification<> OnRewardedVideoAdsRequestSuccess;
    Notification<> OnRewardedVideoAdEnded;
    Notification<> OnRewardedVideoAdRequestFailed;
    Notification<> OnRewardedVideoAdClicked;

    virtual std::string Name() const = 0;
    // Hands the host's activation text to the promotions' source; false when it could not be handed over.
    virtual bool ActiveHost(const std::string& params) = 0;
    // A routine the helper runs; it may wait across frames.
    virtual Routine Initialize() = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;
    virtual void OnEnabled() = 0;
    // Each answers false when the request did not reach the promotions' source, so no answer will come.
    virtual bool ShowInterstitial() = 0;
    virtual bool ShowRewardVideo() = 0;
    virtual bool ShowBanner() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardVideoReady() const = 0;
};
